# Art wider than 80 columns on a real terminal: a 132-column file in a
# 132-column pane shows whole; in an 80-column pane Left and Right pan 8
# columns a press at the final wait, never ending it, and Home and End still
# scroll; exact colours reach a 24-bit terminal as they are.
# Usage: bash vokview_wide_e2e.sh BIN_DIR SOURCE_DIR
set -u
BIN=$1
SRC=$2
source "$SRC/tests/e2e/lib.sh"
e2e_init vokview-wide
WIDE="$SRC/tests/print/art/wide132.ans"

shows() { e2e_screen | grep -qF -- "$1"; }
hides() { ! e2e_screen | grep -qF -- "$1"; }

e2e_start 132 25 "$BIN/vokview" "$WIDE"
e2e_wait_text "end 40" || e2e_fail "the right end of the last row is not shown in a 132-column pane"
shows "row 40" || e2e_fail "the left end of the last row is not shown in a 132-column pane"
e2e_keys Home
e2e_eventually shows ".........1.........2" || e2e_fail "Home did not show the top"
e2e_screen | head -1 | grep -qF "3.." || e2e_fail "the top row is not whole"
e2e_screen_colour | grep -qF $'\e[38;2;255;200;0m' || e2e_fail "the exact yellow is not sent"
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "q did not end the display"

e2e_start 80 25 "$BIN/vokview" "$WIDE"
e2e_wait_text "row 40" || e2e_fail "the last row is not shown in an 80-column pane"
hides "end 40" || e2e_fail "an 80-column pane shows past its width"
for _ in 1 2 3 4 5 6 7; do e2e_keys Right; done
e2e_eventually shows "end 40" || e2e_fail "seven presses of Right did not reach the right end"
hides "row 40" || e2e_fail "the view did not move off the left end"
e2e_keys Right # at the right end already: nothing moves, nothing ends
e2e_eventually e2e_idle && shows "end 40" || e2e_fail "Right past the end moved the view or ended the display"
top_starts() { e2e_screen | head -1 | grep -q "^$1"; }
e2e_keys Home
e2e_eventually top_starts '\.\{7\}6' || e2e_fail "Home did not scroll to the top while panned"
shows "end 6" || e2e_fail "Home moved the view across"
e2e_keys Left
e2e_eventually top_starts '\.\{5\}5\.\{9\}6' || e2e_fail "Left did not move the view 8 columns"
e2e_keys End Right
e2e_eventually shows "end 40" || e2e_fail "End did not scroll back to the bottom"
for _ in 1 2 3 4 5 6 7; do e2e_keys Left; done
e2e_eventually shows "row 40" || e2e_fail "Left did not come back to the left end"
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "q did not end the display"
echo "vokview_wide: all passed"
