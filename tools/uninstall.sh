#!/usr/bin/env bash
# Removes what `make install` put in place: the install rules of BUILD_DIR are
# run into a scratch folder to learn the file list for PREFIX, and those files
# are removed under $DESTDIR$PREFIX, then the project's own folders if empty.
# Use: tools/uninstall.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1
prefix=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vok-uninstall.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null
removed=0
while IFS= read -r -d '' file; do
    target=${DESTDIR:-}${file#"$scratch"}
    if [ -e "$target" ] || [ -L "$target" ]; then
        rm -f -- "$target"
        removed=$((removed + 1))
    fi
done < <(find "$scratch" \( -type f -o -type l \) -print0)
# Folders that only this project fills, deepest first; shared ones stay.
while IFS= read -r dir; do
    rmdir -- "${DESTDIR:-}${dir#"$scratch"}" 2>/dev/null || true
done < <(find "$scratch" -mindepth 1 -type d \( -path "*/share/vok*" -o -path "*/share/doc/vok" \) | sort -r)
echo "removed $removed files from ${DESTDIR:-}$prefix"
