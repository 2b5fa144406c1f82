#!/usr/bin/env bash
# build.sh DIR [release|sanitize|tsan]: configures and builds Kerrow into DIR.
# tsan builds the library and the concurrency tests only, under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
kind=${2:-release}
case "$kind" in
  release)  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) # -O1 with line tables: half the compile time of -O2 -g, and every
            # finding still comes with its source lines
            flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
                   -DKERROW_SANITIZE=ON) ;;
  tsan)     # -O1 with line tables: quick to build, and races still show with their lines
            flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DKERROW_TSAN=ON
                   -DKERROW_JAVA=OFF)
            targets=(--target test_concurrency test_depset test_parallel_classification) ;;
  *) echo "build.sh: unknown build kind '$kind'" >&2; exit 1 ;;
esac
# KERROW_UNITY_BUILD=ON compiles the library in batches of sources: a whole
# tree builds in half the time (the test command does that), an edit
# recompiles its whole batch
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" "-DKERROW_UNITY_BUILD=${KERROW_UNITY_BUILD:-OFF}" >/dev/null
cmake --build "$dir" ${targets[@]+"${targets[@]}"}
