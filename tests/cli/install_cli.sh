#!/usr/bin/env bash
# The install rules into a scratch DESTDIR, stripped as the package is: the
# expected files with their modes, vokapp still ending in its SAUCE trailer,
# manual pages that man shows without a warning, programs that run from
# there, and make uninstall taking every file away again with no build folder.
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

DESTDIR=$dest "$SRC/tools/install.sh" "$BUILD" /usr --strip >"$dest.log" 2>&1 || { cat "$dest.log"; fail "install"; }
rm -f "$dest.log"
root=$dest/usr

expected=$(
    printf '%s\n' 755:bin/vokapp 755:bin/vokview \
        644:share/man/man1/vokapp.1.gz 644:share/man/man1/vokview.1.gz \
        644:share/doc/vok/README.md 644:share/doc/vok/copyright 644:share/doc/vok/changelog.gz \
        644:share/vok/installed-files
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

# The list of what was installed names every file there, itself included.
diff <(sort "$root/share/vok/installed-files") <(find "$root" -type f -printf '/usr/%P\n' | sort) ||
    fail "the list of installed files differs from the files (< list, > installed)"

# make uninstall as after make clean: from a copy of the Makefile and tools
# alone, with no build folder beside them.
bare=$dest/bare
mkdir -p "$bare/tools"
cp "$SRC/Makefile" "$bare/"
cp "$SRC/tools/uninstall.sh" "$bare/tools/"
make -s -C "$bare" uninstall DESTDIR="$dest" PREFIX=/usr >/dev/null || fail "make uninstall"
rm -rf "$bare"
left=$(find "$dest" -mindepth 1 -type f)
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -e "$root/share/vok" ] && [ ! -e "$root/share/doc/vok" ] || fail "the project's folders are left after uninstall"
msg=$(make -s -C "$SRC" uninstall DESTDIR="$dest" PREFIX=/usr 2>&1) && fail "a second uninstall succeeded"
[[ $msg == *"nothing installed in $dest/usr"* ]] || fail "a second uninstall said: $msg"
echo "install and uninstall passed"
