#!/usr/bin/env bash
# vokview --png against literal pixel facts of small hand-made files: a cell's
# block in its two colours at 8 and 9 pixels, the ninth column rule, the
# stretch to 4:3, an iCE background, an exact 24-bit colour, an XBin's own
# palette, the record's flags and the options that override them; standard
# input and output; a folder of art into a folder of PNGs; and the refusals:
# a picture over the pixel limit, a file that is not art, a full disk, each
# leaving no PNG behind.
set -u
BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vok-png.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
command -v python3 >/dev/null || { echo "python3 is missing"; exit 77; }
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pixels() { python3 "$SRC/tests/cli/png_pixels.py" "$@"; }

# sauce FLAGS DATATYPE FILETYPE WIDTH: a 0x1A and a SAUCE record with those fields.
sauce() {
    python3 - "$@" <<'PY'
import struct, sys
flags, data_type, file_type, width = (int(v, 0) for v in sys.argv[1:])
record = b"SAUCE00" + b" " * 35 + b" " * 20 + b" " * 20 + b"20261231" + struct.pack(
    "<IBBHHHHBB", 0, data_type, file_type, width, 25, 0, 0, 0, flags) + b"\0" * 22
sys.stdout.buffer.write(b"\x1a" + record)
PY
}

# expect NAME WANT FILE.png POINTS...: the size and colours png_pixels gives.
expect() {
    local name=$1 want=$2 png=$3
    shift 3
    local got
    got=$(pixels "$png" "$@" 2>&1)
    [ "$got" = "$want" ] || fail "$name: $got, not $want"
}

# A yellow A on blue: row 2 has one lit pixel at column 3, row 7 columns 0-6;
# the eighth and (at 9 pixels) ninth columns are blue.
printf '\e[1;33;44mA' >a.ans
"$BIN/vokview" --png a.png a.ans || fail "a.ans: exit $?"
expect "8x16 block" "640x16 0000aa ffff55 0000aa ffff55 0000aa 0000aa 000000" a.png 0,0 3,2 4,2 6,7 7,7 0,15 8,0
"$BIN/vokview" --png a9.png --letter-spacing=9 a.ans || fail "a.ans at 9: exit $?"
expect "9x16 block" "720x16 ffff55 0000aa 0000aa" a9.png 6,7 7,7 8,7

# The ninth column: ─ (0xC4) repeats its eighth, ┤ (0xB4) does not; the record asks for 9 pixels.
{ printf '\e[37;41m\xc4\xb4'; sauce 0x04 1 1 80; } >nine.ans
"$BIN/vokview" --png nine.png nine.ans || fail "nine.ans: exit $?"
expect "ninth column" "720x16 aaaaaa aaaaaa aaaaaa aa0000 aa0000" nine.png 7,7 8,7 9,7 17,7 16,7
"$BIN/vokview" --png nine8.png --letter-spacing=8 nine.ans || fail "nine.ans at 8: exit $?"
expect "spacing by hand" "640x16" nine8.png

# The stretch: ▀ (0xDF) red over blue, rows 0-6 red; the record asks for the legacy aspect.
{ printf '\e[31;44m\xdf'; sauce 0x0A 1 1 80; } >tall.ans
"$BIN/vokview" --png tall.png tall.ans || fail "tall.ans: exit $?"
expect "stretch 6/5" "640x20 aa0000 aa0000 440066 0000aa 0000aa" tall.png 0,0 0,7 0,8 0,9 0,19
"$BIN/vokview" --png square.png --aspect=square tall.ans || fail "tall.ans square: exit $?"
expect "aspect by hand" "640x16 aa0000 0000aa" square.png 0,6 0,7
"$BIN/vokview" --png dos9.png --aspect=dos --letter-spacing=9 a.ans || fail "a.ans dos: exit $?"
expect "stretch 27/20" "720x22" dos9.png

# Art whose record is 16 columns wide is drawn on 80 and pictured 16 wide, unless it draws past them.
{ printf '\e[41mX'; sauce 0 1 1 16; } >narrow.ans
{ printf '\e[41mX\e[30CY'; sauce 0 1 1 16; } >spills.ans
"$BIN/vokview" --png narrow.png narrow.ans && "$BIN/vokview" --png spills.png spills.ans || fail "narrow: exit $?"
expect "narrow record" "128x16" narrow.png
expect "drawn past a narrow record" "640x16" spills.png

# iCE: blink with a red background is a bright red background with the record's
# flag, and a dark one (the glyph drawn in its on phase) without.
printf '\e[5;41;37mX' >blink.ans
{ cat blink.ans; sauce 0x01 1 1 80; } >ice.ans
"$BIN/vokview" --png blink.png blink.ans && "$BIN/vokview" --png ice.png ice.ans || fail "iCE: exit $?"
expect "blink" "640x16 aa0000 aaaaaa" blink.png 0,0 1,4
expect "iCE background" "640x16 ff5555 aaaaaa" ice.png 0,0 1,4
printf '\e[?33h\e[5;41mX' >ice-mode.ans
"$BIN/vokview" --png ice-mode.png ice-mode.ans || fail "ESC[?33h: exit $?"
expect "iCE by ESC[?33h" "640x16 ff5555" ice-mode.png 0,0

# Exact colours: a 24-bit foreground block and a 256-colour background.
printf '\e[38;2;1;2;3m\xdb\e[48;5;196m ' >exact.ans
"$BIN/vokview" --png exact.png exact.ans || fail "exact.ans: exit $?"
expect "24-bit and 256 colours" "640x16 010203 ff0000" exact.png 0,0 8,0

# An XBin's palette: colour 1 is (63, 0, 32), colour 2 (0, 21, 63) in 6 bits.
python3 - <<'PY'
palette = bytearray(48)
palette[3:9] = bytes([63, 0, 32, 0, 21, 63])
open("pal.xb", "wb").write(b"XBIN\x1a" + bytes([2, 0, 1, 0, 16, 1]) + palette + bytes([0xDB, 0x21, 0x20, 0x21]))
PY
"$BIN/vokview" --png pal.png pal.xb || fail "pal.xb: exit $?"
expect "XBin palette" "16x16 ff0081 0055ff" pal.png 0,0 8,0

# Standard input and standard output.
out=$("$BIN/vokview" --png - - <a.ans | head -c 8 | od -An -tx1 | tr -d ' ')
[ "$out" = 89504e470d0a1a0a ] || fail "--png - - gave $out"

# A folder of art into a folder of PNGs, named after each file; no progress line off a terminal.
mkdir art pngs
cp a.ans nine.ans pal.xb art/
printf 'not art' >art/notes.doc
"$BIN/vokview" --png pngs art 2>err || fail "folder: exit $?"
[ "$(ls pngs | tr '\n' ' ')" = "a.ans.png nine.ans.png pal.xb.png " ] || fail "folder gave: $(ls pngs)"
[ -s err ] && fail "folder: standard error: $(cat err)"
"$BIN/vokview" --png pngs a.ans tall.ans || fail "files into a folder: exit $?"
expect "a file into the folder" "640x20" pngs/tall.ans.png

# Refusals: each says why in one line, exits 1 and leaves no PNG.
# 1,024 columns of 2,000 rows is more than 2^28 pixels at 9x16.
{ head -c $((1024 * 2 * 2000)) /dev/zero | tr '\0' 'A'; sauce 0x04 5 0 0; } >huge.bin
python3 - <<'PY'
import os
data = bytearray(open("huge.bin", "rb").read())
data[-128 + 95] = 512 & 0xFF  # BinaryText's file type is half the width: 512 gives 1,024 columns
open("huge.bin", "wb").write(bytes(data))
PY
err=$("$BIN/vokview" --png huge.png huge.bin 2>&1)
rc=$?
[ $rc = 1 ] || fail "huge.bin: exit $rc"
[[ "$err" == "vokview: cannot draw huge.bin: the picture would be larger than the limit of 268435456 pixels" ]] ||
    fail "huge.bin: $err"
{ printf 'x'; sauce 0 2 0 0; } >bitmap.gif
err=$("$BIN/vokview" --png bitmap.png bitmap.gif 2>&1)
[ $? = 1 ] && [[ "$err" == "vokview: cannot draw bitmap.gif: its SAUCE record says it is "* ]] || fail "bitmap.gif: $err"
err=$("$BIN/vokview" --png /dev/full a.ans 2>&1)
[ $? = 1 ] && [[ "$err" == "vokview: cannot write the picture of a.ans: No space left on device" ]] || fail "/dev/full: $err"
err=$("$BIN/vokview" --png missing.png missing.ans 2>&1)
[ $? = 1 ] && [[ "$err" == "vokview: cannot read missing.ans: No such file or directory" ]] || fail "missing: $err"
# A pack is no picture: its member is drawn as the same file outside the pack.
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("pack.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.write("a.ans", "ART/a.ans")
PY
err=$("$BIN/vokview" --png pack.png pack.zip 2>&1)
[ $? = 1 ] && [ "$err" = "vokview: cannot draw pack.zip: it is a pack; name a member, as pack.zip/MEMBER" ] ||
    fail "pack.zip: $err"
"$BIN/vokview" --png member.png pack.zip/ART/a.ans || fail "pack.zip/ART/a.ans: exit $?"
cmp -s member.png a.png || fail "the pack's member is not drawn as the same file outside it"
err=$("$BIN/vokview" --png none.png pack.zip/ART/b.ans 2>&1)
[ $? = 1 ] && [ "$err" = "vokview: cannot draw pack.zip/ART/b.ans: no such member" ] || fail "pack.zip/ART/b.ans: $err"
for png in huge.png bitmap.png missing.png pack.png none.png; do
    [ -e "$png" ] && fail "$png was left behind"
done
[ -z "$(ls -A | grep '^\.')" ] || fail "a hidden file was left behind: $(ls -A | grep '^\.')"

exit $((failures > 0))
