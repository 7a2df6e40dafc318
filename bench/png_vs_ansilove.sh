#!/usr/bin/env bash
# What `vokview --png` costs beside `ansilove -S` on the same files, in one
# run: an 80x25 ANSI, a 3,000-row ANSI and a 1,024-wide XBin with its own
# palette, all made here (blocks, shades and letters in changing colours).
# For each: the best wall time of RUNS runs in milliseconds, the largest
# resident size of those runs in KiB (from /usr/bin/time), and the PNG's bytes.
# Use: bench/png_vs_ansilove.sh [VOKVIEW [RUNS]]
set -euo pipefail
vokview=$(realpath "${1:-build/bin/vokview}")
runs=${2:-5}
command -v ansilove >/dev/null || { echo "ansilove is not installed"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/png-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import random
random.seed(7)
glyphs = [0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0x20] + list(range(0x41, 0x5B))
def ansi(rows):
    out = bytearray()
    for _ in range(rows):
        col = 0
        while col < 80:
            n = min(80 - col, random.randint(1, 12))
            out += b"\x1b[%d;%d;%dm" % (random.choice([0, 1]), 30 + random.randint(0, 7), 40 + random.randint(0, 7))
            out += bytes([random.choice(glyphs)]) * n
            col += n
    # Each row fills the 80 columns, so it wraps to the next with no line end, as DOS art does.
    return bytes(out + b"\x1b[0m")
open("80x25.ans", "wb").write(ansi(25))
open("3000rows.ans", "wb").write(ansi(3000))
cells = bytearray()
for _ in range(1024 * 100):
    cells += bytes([random.choice(glyphs), random.randint(0, 255)])
palette = bytes(random.randint(0, 63) for _ in range(48))
open("1024wide.xb", "wb").write(b"XBIN\x1a" + (1024).to_bytes(2, "little") + (100).to_bytes(2, "little") +
                                bytes([16, 0x01]) + palette + cells)
PY

# measure NAME COMMAND...: best wall ms, largest KiB, PNG bytes of out.png.
measure() {
    local name=$1 best="" most=0 i wall kib
    shift
    for ((i = 0; i < runs; i++)); do
        rm -f out.png
        read -r wall kib < <(/usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -n 1)
        wall=$(awk -v s="$wall" 'BEGIN { printf "%d", s * 1000 }')
        if [ -z "$best" ] || [ "$wall" -lt "$best" ]; then best=$wall; fi
        if [ "$kib" -gt "$most" ]; then most=$kib; fi
    done
    printf '%-14s %-9s %8s ms %9s KiB %10s bytes\n' "$file" "$name" "$best" "$most" "$(stat -c %s out.png)"
}
for file in 80x25.ans 3000rows.ans 1024wide.xb; do
    measure vokview "$vokview" --png out.png "$file"
    measure ansilove ansilove -q -S -o out.png "$file"
done
