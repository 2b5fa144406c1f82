#!/usr/bin/env bash
# Sets up, builds Kerrow (Release) and classifies the bundled example,
# then shows the taxonomy it found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh "$root/build" release >/dev/null
run="$root/build/example"
mkdir -p "$run"
cp examples/family.lisp examples/family.conf "$run/"
cd "$run"
"$root/build/Kerrow" family.conf
echo
echo "== Taxonomy of examples/family.lisp (build/example/Taxonomy.log)"
cat Taxonomy.log

echo
echo "== Inferred class hierarchy of examples/university.owl (kerrow-owl classify)"
"$root/build/kerrow-owl" classify --no-progress "$root/examples/university.owl"
