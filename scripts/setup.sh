#!/usr/bin/env bash
# Installs what building and testing Kerrow needs, from Debian's packages.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(cmake g++ ninja-build libgtest-dev openjdk-17-jdk-headless junit5
          python3 clang libclang-rt-14-dev libexpat1-dev libraptor2-dev pkg-config libowlapi-java libgmp-dev libpcre2-dev "$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  stamp=/var/lib/apt/periodic/kerrow-update-stamp
  if [ ! -e "$stamp" ]; then
    apt-get update -qq
    mkdir -p "$(dirname "$stamp")" && touch "$stamp"
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
else
  echo "setup: missing packages and no way to install them (not root, no sudo)." >&2
  echo "setup: run as root:  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
