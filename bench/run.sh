#!/usr/bin/env bash
# The classification benchmark: sets up (with Konclude as the peer), builds the
# Release driver and classifies the DL'98 suite, printing one table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" konclude
"$root/scripts/build.sh" "$root/build" release >/dev/null
exec python3 "$root/bench/run.py" --kerrow "$root/build/Kerrow" --corpus "$root/../shared/corpus" "$@"
