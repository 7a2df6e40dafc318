#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, when they are missing
# and we may install (root, or sudo without a password). Quiet and idempotent;
# says in one line what to install when it cannot.
# Use: tools/install-deps.sh [GROUP...]   (no group: build and test)
# This is the one list of the project's packages: a new need goes into the
# group of the targets that have it.
set -euo pipefail
declare -A group=(
    # make build, run, view, install: the compiler, the build tools, the
    # terminfo library, libpng and libsixel for the pictures, and libarchive,
    # which reads packs.
    [build]="cmake ninja-build g++ pkgconf libncurses-dev libpng-dev libsixel-dev libarchive-dev"
    # make test, test-asan: the test and benchmark libraries, libvterm as the
    # reference terminal, tmux for whole programs and mosh to run them
    # through (python3 compares its screens), a sound server for the tone
    # test, man and groff for the manual pages, ansilove to compare --png's pictures with.
    [test]="libgtest-dev libgmock-dev googletest libbenchmark-dev libvterm-dev tmux mosh python3 ncurses-bin
            pulseaudio pulseaudio-utils groff-base man-db ansilove"
    # make deb: dpkg-shlibdeps finds the package's dependencies, in the
    # programs that CPack tells apart from the other files with `file`.
    [deb]="dpkg-dev file"
    # make fuzz: clang with its libFuzzer and sanitizer run-times
    [fuzz]="clang libclang-rt-14-dev"
    # make format
    [format]="clang-format git"
    # make slow-link
    [slow-link]="python3"
    # .ci/fresh-debian: a minimal Debian system to try the first steps in
    [ci]="debootstrap"
)
[ $# -gt 0 ] || set -- build test
packages=()
for name in "$@"; do
    [ -n "${group[$name]+set}" ] || { echo "install-deps.sh: no group '$name' (${!group[*]})" >&2; exit 2; }
    read -r -d '' -a list <<<"${group[$name]}" || true
    packages+=("${list[@]}")
done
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
    echo "missing packages; install them as root with: apt-get install ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
