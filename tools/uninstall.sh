#!/usr/bin/env bash
# Removes what tools/install.sh put in place under $DESTDIR$PREFIX: the files
# in the list it kept there, then the list, then the project's own folders if
# empty. Needs no build folder.
# Use: tools/uninstall.sh PREFIX
set -euo pipefail
prefix=${1%/}
list=$prefix/share/vok/installed-files
if [ ! -f "${DESTDIR:-}$list" ]; then
    echo "uninstall: nothing installed in ${DESTDIR:-}$prefix (no ${DESTDIR:-}$list)" >&2
    exit 1
fi
removed=0
own=("$prefix/share/vok" "$prefix/share/doc/vok")
while IFS= read -r file; do
    # Only files under the prefix, whatever else a damaged list names.
    [[ $file == "$prefix"/* && $file != */../* && $file != "$list" ]] || continue
    if [ -e "${DESTDIR:-}$file" ] || [ -L "${DESTDIR:-}$file" ]; then
        rm -f -- "${DESTDIR:-}$file"
        removed=$((removed + 1))
    fi
    [[ $file == "${own[0]}"/* || $file == "${own[1]}"/* ]] && own+=("${file%/*}")
done <"${DESTDIR:-}$list"
rm -f -- "${DESTDIR:-}$list"
# The folders that only this project fills, deepest first; shared ones stay.
while IFS= read -r dir; do
    rmdir -- "${DESTDIR:-}$dir" 2>/dev/null || true
done < <(printf '%s\n' "${own[@]}" | sort -ru)
echo "removed $removed files from ${DESTDIR:-}$prefix"
