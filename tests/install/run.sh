#!/usr/bin/env bash
# install-test BUILD-DIR SOURCE-DIR [CXX-FLAGS]: installs the build into a
# temporary prefix, builds the consumer project against it and runs it and
# the installed kerrow-owl.
set -euo pipefail
build=$1
source=$2
flags=${3:-}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kerrow-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null
for f in lib/libkerrow.so include/kerrow/Kernel.h include/kerrow/KernelMapping.h bin/kerrow-owl \
         lib/cmake/Kerrow/KerrowConfig.cmake; do
  [ -e "$prefix/usr/$f" ] || { echo "install-test: $f not installed" >&2; exit 1; }
done
cmake -S "$source/tests/install/consumer" -B "$prefix/consumer" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix/usr" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$prefix/consumer" >/dev/null
out=$("$prefix/consumer/consumer")
[ "$out" = "subsumed" ] || { echo "install-test: consumer printed '$out'" >&2; exit 1; }
"$prefix/usr/bin/kerrow-owl" --help | grep -q "Exit statuses" || { echo "install-test: installed kerrow-owl does not run" >&2; exit 1; }
echo "install-test: consumer built against $prefix/usr and printed '$out'"
