#!/usr/bin/env bash
# Runs the install rules of BUILD_DIR for PREFIX under $DESTDIR and keeps the
# list of what they installed in PREFIX/share/vok/installed-files, where
# tools/uninstall.sh finds it whatever the build folders hold by then.
# Use: tools/install.sh BUILD_DIR PREFIX [more cmake --install options]
set -euo pipefail
build=$1
prefix=$2
shift 2
cmake --install "$build" --prefix "$prefix" "$@"
# CMake's manifest names each file as installed, without DESTDIR (and its
# last line has no line end).
list=$prefix/share/vok/installed-files
{
    awk 1 "$build/install_manifest.txt"
    echo "$list"
} >"${DESTDIR:-}$list"
