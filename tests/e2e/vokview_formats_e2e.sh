# Formats besides ANSI on a real terminal: an XBin shows its whole palette in
# its own colours (every background and every foreground it sets), and a
# BIN of SAUCE width 80 with iCE colours shows its 16 backgrounds in the
# VGA's colours, the bright ones not blinking; both are shown alone and end
# with a key.
# Usage: bash vokview_formats_e2e.sh BIN_DIR SOURCE_DIR
set -u
BIN=$1
SRC=$2
source "$SRC/tests/e2e/lib.sh"
e2e_init vokview-formats
command -v python3 >/dev/null || exit 77

# The XBin: 16 columns, 2 rows, a palette whose colour i is (4i, 63-4i, 32)
# in 6-bit values; row 1 sixteen blanks on background i, row 2 the hex digit
# of i in foreground i on background 0 (so 0 is not seen). Non-blink, so
# backgrounds 8-15 are bright.
# The BIN: row 1 sixteen blanks on background i, row 2 "BIN ROW" in yellow,
# then 0x1A and a record of binary text 80 wide with the iCE flag.
python3 - "$E2E_DIR" <<'PY'
import struct, sys
d = sys.argv[1]
palette = b''.join(bytes([4 * i, 63 - 4 * i, 32]) for i in range(16))
cells = b''.join(bytes([0x20, i << 4]) for i in range(16)) + b''.join(bytes([ord('0123456789ABCDEF'[i]), i]) for i in range(16))
open(d + '/pal.xb', 'wb').write(b'XBIN\x1a' + struct.pack('<HHBB', 16, 2, 16, 0x09) + palette + cells)
row1 = b''.join(bytes([0x20, i << 4]) for i in range(16)) + b' \x07' * 64
row2 = b''.join(bytes([ord(c), 0x0E]) for c in 'BIN ROW') + b' \x07' * 73
record = b'SAUCE00' + b' ' * 83 + struct.pack('<IBBHHHHBB', 160 * 2, 5, 40, 0, 0, 0, 0, 0, 1) + bytes(22)
open(d + '/tiles.bin', 'wb').write(row1 + row2 + b'\x1a' + record)
PY

up() { echo $(($1 * 255 / 63)); }
vga=(0,0,0 0,0,170 0,170,0 0,170,170 170,0,0 170,0,170 170,85,0 170,170,170
     85,85,85 85,85,255 85,255,85 85,255,255 255,85,85 255,85,255 255,255,85 255,255,255)

e2e_start 80 25 "$BIN/vokview" "$E2E_DIR/pal.xb"
e2e_wait_text "123456789ABCDEF" || e2e_fail "the XBin's second row is not shown"
screen=$(e2e_screen_colour)
for i in $(seq 0 15); do
    rgb="$(up $((4 * i)));$(up $((63 - 4 * i)));$(up 32)"
    grep -qF $'\e['"48;2;${rgb}m" <<<"$(head -1 <<<"$screen")" || e2e_fail "XBin background $i is not $rgb"
    [ "$i" = 0 ] || grep -qF $'\e['"38;2;${rgb}m" <<<"$(sed -n 2p <<<"$screen")" || e2e_fail "XBin foreground $i is not $rgb"
done
grep -qF $'\e[5m' <<<"$screen" && e2e_fail "a non-blink XBin blinks"
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "q did not end the XBin's display"

e2e_start 80 25 "$BIN/vokview" "$E2E_DIR/tiles.bin"
e2e_wait_text "BIN ROW" || e2e_fail "the BIN's second row is not shown"
screen=$(e2e_screen_colour)
for i in $(seq 0 15); do
    rgb=${vga[$i]//,/;}
    grep -qF $'\e['"48;2;${rgb}m" <<<"$(head -1 <<<"$screen")" || e2e_fail "BIN background $i is not $rgb"
done
grep -qF $'\e[38;2;255;255;85mBIN ROW' <<<"$screen" || e2e_fail "the BIN's text is not yellow"
grep -qF $'\e[5m' <<<"$screen" && e2e_fail "an iCE BIN blinks"
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "q did not end the BIN's display"
exit 0
