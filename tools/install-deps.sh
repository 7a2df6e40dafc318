#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are
# missing and we may install (root, or sudo without a password). Quiet and
# idempotent; says what is missing when it cannot install.
# Use: tools/install-deps.sh           everything, for building and testing
#      tools/install-deps.sh --build   only what building, installing and packaging the programs need
set -euo pipefail
build=(cmake ninja-build g++ pkgconf libncurses-dev dpkg-dev)
if [ "${1:-}" = --build ]; then
  packages=("${build[@]}")
else
  packages=("${build[@]}" libgtest-dev libgmock-dev googletest libbenchmark-dev libvterm-dev tmux mosh ncurses-bin
    pulseaudio pulseaudio-utils groff-base man-db)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "missing packages: ${missing[*]} (install them with apt-get as root)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
