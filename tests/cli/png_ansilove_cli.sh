#!/usr/bin/env bash
# vokview --png beside ansilove -S on the 16-colour test art, cell by cell:
# each cell's block holds the same colours in both pictures (the fonts
# differ, so not the same pixels). The files where the two differ are listed
# with the reason; a listed file that stops differing fails too, so the list
# stays true. Skipped (77) without ansilove or python3.
set -u
BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
command -v ansilove >/dev/null && command -v python3 >/dev/null || { echo "ansilove or python3 is missing"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vok-ansilove.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Where the pictures differ, and why.
declare -A differs=(
    # A capture of several screens, each cleared by ESC[2J: vokview keeps the rows that scrolled off before a clear
    # (as its scroll-back and --print do), ansilove keeps only the last screen.
    [20fobmain.ans]=1
    # Its SAUCE record and comment block come with no 0x1A before them: ansilove draws them as two more rows.
    [alpha-king-moebius-masked.ans]=1
    # BEL and TAB: vokview rings the one and moves to the next tab stop at the other, as the DOS console did;
    # ansilove draws both as CP437 glyphs.
    [changelog.ans]=1
    [controlcharacters.ans]=1
    # ESC[?33h switches iCE colours on for what follows: ansilove ignores it (and draws BEL as a glyph).
    [enigma-test.ans]=1
)
# Art whose record asks for the legacy aspect: ansilove stretches by 27/20 whatever the letter spacing (vokview
# by 6/5 at 8 pixels, 640x400 to 640x480, as the VGA showed it) and pads to 25 rows, so these are compared
# unstretched, with ansilove given by hand what -S reads from the record.
declare -A stretched=(
    [fil-girauds.ans]="-b 9 -i"
    [h7-pepsilogotutorial.ans]="-i"
    [test2.ans]="-b 9"
)

for art in "$SRC"/tests/fixtures/test-art/*; do
    name=$(basename "$art")
    case "$name" in LICENSE* | NOTICE) continue ;; esac
    if [ -n "${stretched[$name]+set}" ]; then
        "$BIN/vokview" --png "$work/v.png" --aspect=square "$art" 2>/dev/null
        # shellcheck disable=SC2086
        ansilove -q ${stretched[$name]} -o "$work/a.png" "$art" >/dev/null 2>&1
    else
        "$BIN/vokview" --png "$work/v.png" "$art" 2>/dev/null
        ansilove -q -S -o "$work/a.png" "$art" >/dev/null 2>&1
    fi
    # 9-pixel cells: 80 of them, or a width that only 9 divides.
    size=$(python3 "$SRC/tests/cli/png_pixels.py" "$work/a.png")
    width=${size%x*}
    cell=8
    if [ "$width" = 720 ] || { [ $((width % 9)) = 0 ] && [ $((width % 8)) != 0 ]; }; then cell=9; fi
    result=$(python3 "$SRC/tests/cli/png_cells.py" "$work/v.png" "$work/a.png" $cell)
    echo "$name: $result"
    if [ -n "${differs[$name]+set}" ]; then
        [ "$result" = same ] && fail "$name is listed as differing, but is the same now"
    elif [ -n "${stretched[$name]+set}" ]; then
        [[ "$result" == same* ]] || fail "$name differs from ansilove unstretched: $result"
    else
        [ "$result" = same ] || fail "$name differs from ansilove: $result"
    fi
done
exit $((failures > 0))
