#!/usr/bin/env bash
# build.sh DIR [release|sanitize]: configures and builds Kerrow into DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
kind=${2:-release}
case "$kind" in
  release)  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERROW_SANITIZE=ON) ;;
  *) echo "build.sh: unknown build kind '$kind'" >&2; exit 1 ;;
esac
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
