# vokview started with a folder or a file on the command line, on a real
# terminal: DIR lists that folder's art and shows it as if started there;
# FILE (of any name) is shown at once, its last key ends the program with 0
# and the art stays above the prompt; -5 shows it in 80x50.
# Usage: bash vokview_command_line_e2e.sh BIN_DIR SOURCE_DIR
set -u
export LC_ALL=C.UTF-8
BIN=$1
SRC=$2
source "$SRC/tests/e2e/lib.sh"
e2e_init vokview-command-line
ART="$E2E_DIR/art gallery"
mkdir -p "$ART" "$E2E_DIR/elsewhere"
cp "$SRC/samples/NIGHTJAR.VOK" "$SRC/samples/EMBERFOX.VOK" "$ART/"

# DIR: started elsewhere, the list is that folder's, and Enter shows the
# selected file, which is opened by its bare name in that folder.
E2E_CWD="$E2E_DIR/elsewhere" e2e_start 80 25 "$BIN/vokview" "$ART"
sleep 0.5
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "DIR: no main screen"
e2e_wait_text "NIGHTJAR.VOK" || e2e_fail "DIR: the folder's files are not listed"
e2e_wait_text "EMBERFOX.VOK" || e2e_fail "DIR: the folder's files are not listed"
e2e_keys Enter
e2e_wait_no_text "File Name" || e2e_fail "DIR: Enter shows no file"
e2e_running || e2e_fail "DIR: the display of a listed file ended the program"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "DIR: no main screen after the display"
e2e_keys Escape
rc=$(e2e_wait_exit) || e2e_fail "DIR: no exit after Esc"
[ "$rc" = 0 ] || e2e_fail "DIR: exit code $rc"
e2e_stty_same || e2e_fail "DIR: terminal settings not restored"

# FILE: the art at once, no intro; the key that ends the final wait ends the
# program, and the art is still on the screen after it.
printf 'first row of the art\r\n\e[1;33mYELLOW ROW\e[0m\r\nlast row\r\n' >"$E2E_DIR/any name.txt"
E2E_CWD="$E2E_DIR/elsewhere" e2e_start 80 25 "$BIN/vokview" "../any name.txt"
e2e_wait_text "last row" || e2e_fail "FILE: the art is not shown"
e2e_screen | grep -qF "File Name" && e2e_fail "FILE: the list came up"
e2e_running || e2e_fail "FILE: ended before a key"
e2e_keys q
rc=$(e2e_wait_exit) || e2e_fail "FILE: no exit after the key"
[ "$rc" = 0 ] || e2e_fail "FILE: exit code $rc"
e2e_stty_same || e2e_fail "FILE: terminal settings not restored"
screen=$(e2e_screen)
[ "$(sed -n 1p <<<"$screen")" = "first row of the art" ] || e2e_fail "FILE: the art is gone after the end"
[ "$(sed -n 3p <<<"$screen")" = "last row" ] || e2e_fail "FILE: the last row is gone after the end"
e2e_screen_colour | sed -n 2p | grep -q $'\e\\[[0-9;]*38;2;255;255;85' || e2e_fail "FILE: the yellow row lost its colour"

# What the shell writes next starts on the line below the art.
e2e_start 80 25 bash -c '"$0" "$1"; echo "the prompt"' "$BIN/vokview" "$E2E_DIR/any name.txt"
e2e_wait_text "last row" || e2e_fail "FILE and prompt: the art is not shown"
e2e_keys q
e2e_wait_text "the prompt" || e2e_fail "FILE and prompt: the program did not end"
[ "$(e2e_screen | sed -n 4p)" = "the prompt" ] || e2e_fail "FILE and prompt: the prompt is not below the art"
[ "$(e2e_screen | sed -n 3p)" = "last row" ] || e2e_fail "FILE and prompt: the art's last row is gone"

# -5 FILE: 80x50, the art's 45th line on row 45 of a 50-row pane.
for i in $(seq 1 45); do printf 'tall line %d\r\n' "$i"; done >"$E2E_DIR/tall.ans"
e2e_start 80 50 "$BIN/vokview" -5 "$E2E_DIR/tall.ans"
e2e_wait_text "tall line 45" || e2e_fail "-5 FILE: the art is not shown"
[ "$(e2e_screen | sed -n 45p)" = "tall line 45" ] || e2e_fail "-5 FILE: not in 80x50"
e2e_keys Escape
rc=$(e2e_wait_exit) || e2e_fail "-5 FILE: no exit after the key"
[ "$rc" = 0 ] || e2e_fail "-5 FILE: exit code $rc"

# --baud under an interactive shell: suspended with Ctrl-Z, the display stands
# still, and after fg it goes on at the link's pace instead of catching up on
# the time it was stopped. At 300 bits/s these 9-byte lines come three a second.
for i in $(seq 10 99); do printf 'slow %d\r\n' "$i"; done >"$E2E_DIR/slow.ans"
shown() { e2e_screen | grep -c '^slow '; }
e2e_start 80 25 env PS1='$ ' bash --norc --noprofile -i
e2e_wait_text '$' || e2e_fail "--baud and Ctrl-Z: no shell prompt"
e2e_type "$BIN/vokview --baud 300 $E2E_DIR/slow.ans"
e2e_keys Enter
e2e_wait_text "slow 12" || e2e_fail "--baud and Ctrl-Z: the display did not start"
e2e_keys C-z
e2e_wait_text "Stopped" || e2e_fail "--baud and Ctrl-Z: Ctrl-Z did not suspend"
sleep 4
e2e_type 'clear; fg'
e2e_keys Enter
e2e_wait_text "slow 10" || e2e_fail "--baud and Ctrl-Z: no repaint after fg"
sleep 0.5
# Catching up on four seconds would have drawn a dozen lines more at once.
before=$(shown)
[ "$before" -le 12 ] || e2e_fail "--baud and Ctrl-Z: $before lines just after fg, the display caught up"
e2e_wait_text "slow 20" || e2e_fail "--baud and Ctrl-Z: the display did not go on after fg"
e2e_keys q
e2e_wait_text '$' || e2e_fail "--baud and Ctrl-Z: no prompt after the end"

echo "vokview command line e2e passed"
