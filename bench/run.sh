#!/usr/bin/env bash
# The benchmark against Konclude: sets up (Konclude as the peer, GNU time for
# peak memory), builds Release and runs bench/run.py on ../shared/corpus.
# Every argument goes to run.py: --only corpus|families|dl98, --repeat R,
# --timeout S, --mem-limit GiB, --family NAME, --max-size N, --lisp, names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" konclude time
"$root/scripts/build.sh" "$root/build" release >/dev/null
exec python3 "$root/bench/run.py" --kerrow "$root/build/Kerrow" --corpus "$root/../shared/corpus" "$@"
