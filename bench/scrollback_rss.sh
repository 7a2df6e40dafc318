#!/usr/bin/env bash
# The memory of a display's scrollback: the peak and final resident set
# (VmHWM, VmRSS) of vokview, and of it the anonymous pages (RssAnon: the heap,
# where the scrollback lives, without the libraries' mapped pages), showing, in an 80x25 tmux pane at a link too fast
# to wait for, 20,000 rows of 80-column colour art, then 10,000 rows of
# 160-column art in 24-bit colours, each up to its final wait with a full
# scrollback. Also the same for a 160-column file of 16 colours, and a file
# of two rows for the process without a scrollback.
# Use: bench/scrollback_rss.sh [VOKVIEW]
set -uo pipefail
vokview=$(realpath "${1:-build/bin/vokview}")
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$SOURCE_DIR/tests/e2e/lib.sh"
e2e_init scrollback-rss

python3 - "$E2E_DIR" <<'PY'
import struct, sys
out = sys.argv[1]

def sauce(width, rows):
    rec = b"SAUCE00" + b"rows".ljust(35) + b"bench".ljust(20) + b"".ljust(20) + b"20260101"
    rec += struct.pack("<IBBHHHHBB", 0, 1, 1, width, rows, 0, 0, 0, 0) + b"\0" * 22
    return b"\x1a" + rec

with open(f"{out}/rows80.ans", "wb") as f:  # every row different, 16 colours
    for i in range(20000):
        f.write(b"\x1b[0;%d;%dm%05d " % (30 + i % 8, 40 + (i // 8) % 8, i) + bytes([0xB0 + i % 3]) * 74 + b"\r\n")
    f.write(b"\x1b[0mlast row\r\n")
for name, exact in (("rows160rgb", True), ("rows160", False)):
    with open(f"{out}/{name}.ans", "wb") as f:
        for i in range(10000):
            line = b"%05d " % i
            for c in range(0, 154, 14):
                if exact:
                    line += b"\x1b[38;2;%d;%d;%dm\x1b[48;2;%d;%d;%dm" % (i % 256, c, 99, c, i % 200, 7)
                else:
                    line += b"\x1b[%d;%dm" % (30 + c % 8, 40 + i % 8)
                line += bytes([0xDB, 0xB2, 0xB1, 0xB0]) * 3 + b"ab"
            f.write(line + b"\x1b[0m\r\n")
        f.write(b"last row\r\n")
        f.write(sauce(160, 10001))
PY

# measure FILE: the pane shows the last row, so the scrollback is full.
measure() {
    e2e_start 80 25 "$vokview" --baud=1000000000 "$E2E_DIR/$1"
    E2E_TIMEOUT=120 e2e_wait_text "last row"
    local pid
    pid=$(e2e_program_pid)
    printf '%-15s peak %6d KB   now %6d KB   anonymous %6d KB\n' "$1" \
        "$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")" "$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")" \
        "$(awk '/^RssAnon/ {print $2}' "/proc/$pid/status")"
    e2e_keys Escape
    e2e_wait_exit >/dev/null
}
printf 'tiny.ans\r\nlast row\r\n' >"$E2E_DIR/tiny.ans"
measure tiny.ans
measure rows80.ans
measure rows160rgb.ans
measure rows160.ans
