#!/usr/bin/env bash
# vokview --print PACK/MEMBER: a member of a ZIP (stored or deflated, in a
# folder of the pack, in a pack inside the pack, named in another case, of a
# picture format) prints byte for byte what --print of the same file outside
# the pack prints, at every colour depth; a member that is not there, a folder,
# a cut pack and a member over the size limit give one line and exit 1, and
# the files after them are still printed.
set -u
BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
command -v python3 >/dev/null || exit 0
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
cd "$DIR" || exit 1
mkdir out
python3 "$SRC/tests/e2e/art_folder.py" out 3
cp "$SRC"/samples/EMBERFOX.VOK out/
printf 'XBIN\x1a\x02\x00\x01\x00\x10\x00A\x1fB\x4e' >out/TINY.XB
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("inner.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.write("out/0003-har.ans", "DEEP/0003-har.ans")
with zipfile.ZipFile("PACK.ZIP", "w") as z:
    z.write("out/0001-har.ans", "0001-har.ans", zipfile.ZIP_STORED)
    z.write("out/0002-har.ans", "ART/0002-har.ans", zipfile.ZIP_DEFLATED)
    z.write("out/EMBERFOX.VOK", "EMBERFOX.VOK", zipfile.ZIP_DEFLATED)
    z.write("out/TINY.XB", "TINY.XB", zipfile.ZIP_STORED)
    z.write("inner.zip", "INNER.ZIP", zipfile.ZIP_STORED)
    z.writestr("BIG.ANS", b"\0" * (17 << 20), zipfile.ZIP_DEFLATED)
data = open("PACK.ZIP", "rb").read()
open("CUT.ZIP", "wb").write(data[:200])
PY

same() { # MEMBER-PATH FILE
    for depth in 24bit 256 16; do
        "$BIN/vokview" --print --colors=$depth "$1" >a.txt 2>a.err
        local rc=$?
        "$BIN/vokview" --print --colors=$depth "$2" >b.txt 2>/dev/null
        [ $rc = 0 ] || fail "$1 at $depth: exit $rc ($(cat a.err))"
        cmp -s a.txt b.txt || fail "$1 at $depth does not print as $2"
        [ -s a.txt ] || fail "$1 at $depth printed nothing"
    done
}
same PACK.ZIP/0001-har.ans out/0001-har.ans
same PACK.ZIP/ART/0002-har.ans out/0002-har.ans
same PACK.ZIP/art/0002-HAR.ANS out/0002-har.ans
same PACK.ZIP/INNER.ZIP/DEEP/0003-har.ans out/0003-har.ans
same PACK.ZIP/EMBERFOX.VOK out/EMBERFOX.VOK
same PACK.ZIP/TINY.XB out/TINY.XB
same "$DIR/PACK.ZIP/0001-har.ans" out/0001-har.ans

refused() { # PATH EXPECTED-LINE
    "$BIN/vokview" --print "$1" out/0001-har.ans >o.txt 2>e.txt
    local rc=$?
    [ $rc = 1 ] || fail "$1: exit $rc, not 1"
    [ "$(cat e.txt)" = "$2" ] || fail "$1: stderr '$(cat e.txt)', not '$2'"
    "$BIN/vokview" --print out/0001-har.ans >b.txt
    cmp -s o.txt b.txt || fail "$1: the file after it was not printed"
}
refused PACK.ZIP/NOPE.ANS "vokview: cannot print PACK.ZIP/NOPE.ANS: no such member"
refused PACK.ZIP/ART "vokview: cannot print PACK.ZIP/ART: it is a folder in the pack"
refused PACK.ZIP "vokview: cannot print PACK.ZIP: it is a pack; name a member, as PACK.ZIP/MEMBER"
refused PACK.ZIP/INNER.ZIP "vokview: cannot print PACK.ZIP/INNER.ZIP: it is a pack; name a member, as PACK.ZIP/INNER.ZIP/MEMBER"
refused PACK.ZIP/INNER.ZIP/ "vokview: cannot print PACK.ZIP/INNER.ZIP/: it is a pack; name a member, as PACK.ZIP/INNER.ZIP/MEMBER"
refused PACK.ZIP/BIG.ANS "vokview: cannot print PACK.ZIP/BIG.ANS: a member larger than 16 MiB"
refused CUT.ZIP/0001-har.ans "vokview: cannot print CUT.ZIP/0001-har.ans: an archive cut short"
refused NOWHERE.ZIP/0001-har.ans "vokview: cannot read NOWHERE.ZIP/0001-har.ans: No such file or directory"

[ $failures = 0 ] || exit 1
exit 0
