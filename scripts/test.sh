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
  ctest -j"$jobs" --output-on-failure --timeout 1200 -R '^(Concurrency|DepSet)\.')

# the three fuzz targets share their objects (the OWL readers are in two of them)
export KERROW_FUZZ_OBJECTS=${KERROW_FUZZ_OBJECTS:-$root/build-fuzz/obj}
if [ -x tests/fuzz/run.sh ] && [ "$fuzz_seconds" -gt 0 ]; then
  echo "== Fuzzing the scanner and parser for ${fuzz_seconds}s"
  tests/fuzz/run.sh "$root/build-fuzz" "$fuzz_seconds" "$jobs"
fi
if [ -x tests/fuzz/run_functional.sh ] && [ "$fuzz_seconds" -gt 0 ]; then
  echo "== Fuzzing the OWL functional-syntax and OWL/XML readers for ${fuzz_seconds}s"
  tests/fuzz/run_functional.sh "$root/build-fuzz-owl" "$fuzz_seconds" "$jobs"
fi
rdf_fuzz_seconds=${KERROW_RDF_FUZZ_SECONDS:-30}
if [ -x tests/fuzz/run_rdf.sh ] && [ "$rdf_fuzz_seconds" -gt 0 ]; then
  echo "== Fuzzing the RDF reader for ${rdf_fuzz_seconds}s"
  tests/fuzz/run_rdf.sh "$root/build-fuzz-rdf" "$rdf_fuzz_seconds" "$jobs"
fi
echo "== All tests passed"
