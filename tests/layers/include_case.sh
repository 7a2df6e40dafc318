#!/bin/bash
# One include tried as a file in FOLDER would make it, with the given include
# paths: "refused" passes only when the compiler cannot find HEADER itself (not
# for another fault), "built" when the header compiles.
# Usage: include_case.sh CXX FOLDER HEADER refused|built [INCLUDE_DIR...]
set -u
cxx=$1 folder=$2 header=$3 expect=$4
shift 4
paths=()
for dir in "$@"; do paths+=(-I "$dir"); done

cd "$folder" || exit 2
output=$(printf '#include "%s"\n' "$header" | "$cxx" -std=c++20 -fsyntax-only -x c++ "${paths[@]}" - 2>&1)
status=$?
case $expect in
built)
    [ $status -eq 0 ] && exit 0
    printf '%s from %s did not build:\n%s\n' "$header" "$folder" "$output"
    ;;
refused)
    # GCC: "HEADER: No such file or directory"; clang: "'HEADER' file not found".
    if [ $status -ne 0 ] && grep -qE "(^|[ '])${header//./\\.}(: No such file|' file not found)" <<<"$output"; then
        exit 0
    fi
    printf '%s from %s was not refused as missing (exit %d):\n%s\n' "$header" "$folder" $status "$output"
    ;;
*)
    printf 'expected refused or built, not %s\n' "$expect"
    exit 2
    ;;
esac
exit 1
