#!/usr/bin/env bash
# The install rules into a scratch DESTDIR, stripped as the package is: the
# expected files with their modes, vokapp still ending in its SAUCE trailer,
# manual pages that man shows without a warning, programs that run from
# there, and the uninstall script taking every file away again.
set -u
BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
BUILD=$(cd "$3" && pwd)
dest=$(mktemp -d "${TMPDIR:-/tmp}/vok-install.XXXXXX")
trap 'rm -rf "$dest"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

DESTDIR=$dest cmake --install "$BUILD" --prefix /usr --strip >"$dest.log" 2>&1 || { cat "$dest.log"; fail "install"; }
rm -f "$dest.log"
root=$dest/usr

expected=$(
    printf '%s\n' 755:bin/vokapp 755:bin/vokview \
        644:share/man/man1/vokapp.1.gz 644:share/man/man1/vokview.1.gz \
        644:share/doc/vok/README.md 644:share/doc/vok/copyright 644:share/doc/vok/changelog.gz
    for f in "$SRC"/samples/*.VOK; do echo "644:share/vok/samples/${f##*/}"; done
)
actual=$(cd "$root" && find . -type f -printf '%m:%P\n')
diff <(sort <<<"$expected") <(sort <<<"$actual") || fail "installed files differ from the expected list (< expected, > installed)"
[ -z "$(find "$dest" -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside the prefix"

# The trailer: 0x1A, then a record whose first five bytes are SAUCE, and
# whose file-size field is the size of the program before the trailer.
size=$(stat -c %s "$root/bin/vokapp")
[ "$(tail -c 129 "$root/bin/vokapp" | head -c 6 | od -An -c | tr -d ' ')" = '032SAUCE' ] ||
    fail "the installed vokapp lost its SAUCE trailer"
field=$(tail -c 38 "$root/bin/vokapp" | head -c 4 | od -An -tu4 | tr -d ' ')
[ "$field" = $((size - 129)) ] || fail "the trailer gives the program size $field, not $((size - 129))"
! readelf -S "$root/bin/vokapp" | grep -q '\.symtab' || fail "the installed vokapp is not stripped"

for page in vokapp vokview; do
    warnings=$(MANWIDTH=80 man -l "$root/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l $page.1.gz: $warnings"
    MANWIDTH=80 man -l "$root/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^EXIT STATUS" ||
        fail "man -l $page.1.gz has no EXIT STATUS section"
done
zcat "$root/share/doc/vok/changelog.gz" | head -1 | grep -q "^vok ($("$root/bin/vokview" --version | sed 's/.* //')) " ||
    fail "the changelog's first entry is not the version the programs give"

for program in vokapp vokview; do
    "$root/bin/$program" --version | grep -q "^$program (vok) " || fail "the installed $program --version"
done

# The installed viewer prints the installed sample art as the built one does.
"$root/bin/vokview" --print --colors=256 "$root/share/vok/samples/EMBERFOX.VOK" >"$dest/printed" </dev/null ||
    fail "the installed vokview --print"
cmp -s "$dest/printed" "$SRC/tests/print/golden/EMBERFOX.VOK.256.txt" ||
    fail "the installed vokview --print differs from the golden print of EMBERFOX.VOK"
rm -f "$dest/printed"

DESTDIR=$dest "$SRC/tools/uninstall.sh" "$BUILD" /usr >/dev/null || fail "uninstall"
left=$(find "$dest" -type f)
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -e "$root/share/vok" ] && [ ! -e "$root/share/doc/vok" ] || fail "the project's folders are left after uninstall"
echo "install and uninstall passed"
