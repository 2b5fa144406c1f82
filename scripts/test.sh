#!/usr/bin/env bash
# Sets up, then builds and runs every test twice: a Release build, and a build
# under AddressSanitizer and UndefinedBehaviorSanitizer; runs the concurrency
# tests under ThreadSanitizer; then fuzzes the parser and the OWL readers,
# each for KERROW_FUZZ_SECONDS (30 s by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
jobs=$(nproc)
# every tree is built once from scratch here: the library in batches of sources
export KERROW_UNITY_BUILD=ON
fuzz_seconds=${KERROW_FUZZ_SECONDS:-30}

echo "== Release build"
scripts/build.sh "$root/build" release
(cd build && ctest -j"$jobs" --output-on-failure --timeout 600)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
scripts/build.sh "$root/build-asan" sanitize
(cd build-asan && ctest -j"$jobs" --output-on-failure --timeout 1200)

echo "== ThreadSanitizer build of the concurrency tests"
scripts/build.sh "$root/build-tsan" tsan
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest -j"$jobs" --output-on-failure --timeout 1200 -R '^(Concurrency|DepSet|ParallelClassification)\.')

# the fuzz targets are built one after another (they share their objects: the
# OWL readers are in two of them), then run side by side, as many at once as
# there are cores, so that each still has a core for its whole time; each
# run's output is printed when its turn is over
export KERROW_FUZZ_OBJECTS=${KERROW_FUZZ_OBJECTS:-$root/build-fuzz/obj}
rdf_fuzz_seconds=${KERROW_RDF_FUZZ_SECONDS:-30}
fuzz_runs=()  # script|build directory|seconds|what it fuzzes
if [ -x tests/fuzz/run.sh ] && [ "$fuzz_seconds" -gt 0 ]; then
  fuzz_runs+=("run.sh|build-fuzz|$fuzz_seconds|the scanner and parser")
fi
if [ -x tests/fuzz/run_functional.sh ] && [ "$fuzz_seconds" -gt 0 ]; then
  fuzz_runs+=("run_functional.sh|build-fuzz-owl|$fuzz_seconds|the OWL functional-syntax and OWL/XML readers")
fi
if [ -x tests/fuzz/run_rdf.sh ] && [ "$rdf_fuzz_seconds" -gt 0 ]; then
  fuzz_runs+=("run_rdf.sh|build-fuzz-rdf|$rdf_fuzz_seconds|the RDF reader")
fi
if [ ${#fuzz_runs[@]} -gt 0 ]; then
  echo "== Building the fuzz targets"
  for run in "${fuzz_runs[@]}"; do
    IFS='|' read -r script dir seconds what <<<"$run"
    KERROW_FUZZ_BUILD_ONLY=1 "tests/fuzz/$script" "$root/$dir" "$seconds" "$jobs"
  done
fi
# fuzz_together RUN...: the runs at once; fails when one of them found something
fuzz_together() {
  local run script dir seconds what pids=() failed=0 i=0
  for run in "$@"; do
    IFS='|' read -r script dir seconds what <<<"$run"
    "tests/fuzz/$script" "$root/$dir" "$seconds" "$jobs" > "$root/$dir/fuzz.log" 2>&1 &
    pids+=($!)
  done
  for run in "$@"; do
    IFS='|' read -r script dir seconds what <<<"$run"
    local status=0
    wait "${pids[i]}" || status=$?
    i=$((i + 1))
    echo "== Fuzzing $what for ${seconds}s"
    cat "$root/$dir/fuzz.log"
    if [ "$status" -ne 0 ]; then
      echo "fuzzing $what failed (exit $status): the input is in $dir/artifacts" >&2
      failed=1
    fi
  done
  return "$failed"
}
for ((first = 0; first < ${#fuzz_runs[@]}; first += jobs)); do
  fuzz_together "${fuzz_runs[@]:first:jobs}"
done
echo "== All tests passed"
