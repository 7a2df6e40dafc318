# vokview started with a folder or files on the command line, on a real
# terminal: DIR lists that folder's art and shows it as if started there;
# FILE (of any name) is shown at once, its last key ends the program with 0
# and the art stays above the prompt; several are shown in turn; Esc ends a
# playing; devices, FIFOs and standard input (-) are read; 80x24 runs and pages by 24 rows; -5 shows it in 80x50.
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
e2e_wait_text "███████▄" || e2e_fail "DIR: no intro"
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

# FILE...: each shown in turn, the key that ends one showing the next; q ends
# them all; a file that cannot be opened is told after the end, and exit 1.
printf 'art of the first\r\n' >"$E2E_DIR/a.ans"
printf 'art of the second\r\n' >"$E2E_DIR/b.ans"
printf 'art of the third\r\n' >"$E2E_DIR/c.ans"
E2E_CWD="$E2E_DIR" e2e_start 80 25 "$BIN/vokview" a.ans missing.ans b.ans c.ans
e2e_wait_text "art of the first" || e2e_fail "FILE...: the first is not shown"
e2e_keys Space
e2e_wait_text "art of the second" || e2e_fail "FILE...: the key did not show the next"
e2e_screen | grep -qF "art of the first" && e2e_fail "FILE...: the first is still there"
e2e_keys q
rc=$(e2e_wait_exit) || e2e_fail "FILE...: q did not end them all"
[ "$rc" = 1 ] || e2e_fail "FILE...: exit code $rc with a missing file"
e2e_screen | grep -qF "art of the third" && e2e_fail "FILE...: q showed the next"
e2e_screen | grep -qF "vokview: cannot open missing.ans: No such file or directory" ||
    e2e_fail "FILE...: the missing file is not told"
e2e_stty_same || e2e_fail "FILE...: terminal settings not restored"

# Esc while a file plays without pausing ends the playing; the final wait
# still scrolls back, and its key ends the program long before the 30 s of art.
for i in $(seq 1 3000); do printf 'long line %d\r\n' "$i"; done >"$E2E_DIR/long.ans"
e2e_start 80 25 "$BIN/vokview" "$E2E_DIR/long.ans"
e2e_wait_text "long line 100" || e2e_fail "Esc: the display did not start"
e2e_keys Escape
# Playing, it would be drawing or waiting on the pace or the terminal's answer.
e2e_eventually e2e_idle || e2e_fail "Esc: the art still plays"
e2e_screen | grep -qF "long line 3000" && e2e_fail "Esc: the art played to its end"
e2e_keys Home
e2e_wait_text "long line 1" || e2e_fail "Esc: no scrolling back at the final wait"
[ "$(e2e_screen | sed -n 1p)" = "long line 1" ] || e2e_fail "Esc: Home did not go to the top"
e2e_keys q
rc=$(e2e_wait_exit 5) || e2e_fail "Esc: the final wait's key did not end the program"
[ "$rc" = 0 ] || e2e_fail "Esc: exit code $rc"

# Devices and FIFOs are read as cat reads them: /dev/null is an empty art,
# /dev/zero plays until Esc, a FIFO shows what its writer sends.
e2e_start 80 25 "$BIN/vokview" /dev/null
e2e_eventually e2e_idle
e2e_running || e2e_fail "/dev/null: ended before a key"
e2e_screen | grep -q '[^ ]' && e2e_fail "/dev/null: the screen is not empty"
e2e_keys q
rc=$(e2e_wait_exit) || e2e_fail "/dev/null: no exit after the key"
[ "$rc" = 0 ] || e2e_fail "/dev/null: exit code $rc"
e2e_start 80 25 "$BIN/vokview" /dev/zero
reading() { ls -l "/proc/$(e2e_program_pid)/fd" 2>/dev/null | grep -q " -> $1\$"; }
e2e_eventually reading /dev/zero || e2e_fail "/dev/zero: not opened"
e2e_keys Escape
e2e_eventually e2e_idle || e2e_fail "/dev/zero: Esc did not end the playing"
e2e_keys q
rc=$(e2e_wait_exit 5) || e2e_fail "/dev/zero: Esc and a key did not end it"
[ "$rc" = 0 ] || e2e_fail "/dev/zero: exit code $rc"
mkfifo "$E2E_DIR/fifo"
e2e_start 80 25 "$BIN/vokview" "$E2E_DIR/fifo"
# As cat does, the viewer waits in the FIFO's open until a writer comes.
opening_fifo() { [ "$(cat "/proc/$(e2e_program_pid)/wchan" 2>/dev/null)" = wait_for_partner ]; }
e2e_eventually opening_fifo
e2e_running || e2e_fail "FIFO: did not wait for its writer"
# The writer gives up when nobody reads, so a failing viewer cannot hang the test.
timeout 5 bash -c 'printf "sent through the fifo\r\n" >"$0"' "$E2E_DIR/fifo" || e2e_fail "FIFO: nobody read it"
e2e_wait_text "sent through the fifo" || e2e_fail "FIFO: the art is not shown"
e2e_keys q
rc=$(e2e_wait_exit) || e2e_fail "FIFO: no exit after the key"
[ "$rc" = 0 ] || e2e_fail "FIFO: exit code $rc"
# A FILE of - is standard input, as for cat, while the keys come from the
# terminal; standard input that is the terminal itself is refused.
e2e_start 80 25 bash -c 'printf "sent through a pipe\r\n" | "$0" -' "$BIN/vokview"
e2e_wait_text "sent through a pipe" || e2e_fail "-: the piped art is not shown"
e2e_keys q
rc=$(e2e_wait_exit) || e2e_fail "-: no exit after the key"
[ "$rc" = 0 ] || e2e_fail "-: exit code $rc"
e2e_start 80 25 "$BIN/vokview" -
rc=$(e2e_wait_exit 5) || e2e_fail "- from the terminal: not refused"
[ "$rc" = 1 ] || e2e_fail "- from the terminal: exit code $rc"
e2e_screen | grep -qF "vokview: cannot show standard input: it is the terminal" ||
    e2e_fail "- from the terminal: no message"
e2e_stty_same || e2e_fail "- from the terminal: terminal settings differ"

# 80x24, the size most terminals open at, runs: the view follows the cursor.
# One row fewer is refused before the terminal is touched.
for i in $(seq 1 30); do printf 'short line %d\r\n' "$i"; done >"$E2E_DIR/thirty.ans"
e2e_start 80 24 "$BIN/vokview" "$E2E_DIR/thirty.ans"
e2e_wait_text "short line 30" || e2e_fail "80x24: the art's last line is not in sight"
e2e_screen | grep -qF "too small" && e2e_fail "80x24: a notice of a small terminal"
e2e_keys q
rc=$(e2e_wait_exit) || e2e_fail "80x24: no exit after the key"
[ "$rc" = 0 ] || e2e_fail "80x24: exit code $rc"
# PgDn and PgUp on 80x24 move by the terminal's 24 rows, from Home down and
# from End up: each page starts on the line after the last one shown, and
# every line of the art comes into sight.
for i in $(seq 1 60); do printf 'page line %d\r\n' "$i"; done >"$E2E_DIR/sixty.ans"
e2e_start 80 24 "$BIN/vokview" "$E2E_DIR/sixty.ans"
e2e_wait_text "page line 60" || e2e_fail "paging: the art's last line is not in sight"
seen=""
top_is() { [ "$(e2e_screen | sed -n 1p)" = "page line $1" ]; }
page_to() { # KEY FIRST_LINE: the key, then that line on the top row; the lines shown noted
    e2e_keys "$1"
    e2e_eventually top_is "$2" || e2e_fail "paging: $1 does not bring line $2 to the top"
    seen+=" $(e2e_screen | sed -n 's/^page line //p' | tr '\n' ' ')"
}
page_to Home 1
page_to NPage 25
page_to NPage 38
all=$(seq 1 60 | tr '\n' ' ')
[ "$(echo $seen | tr ' ' '\n' | sort -nu | tr '\n' ' ')" = "$all" ] || e2e_fail "paging down: lines not seen"
seen=""
page_to End 38
page_to PPage 14
page_to PPage 1
[ "$(echo $seen | tr ' ' '\n' | sort -nu | tr '\n' ' ')" = "$all" ] || e2e_fail "paging up: lines not seen"
e2e_keys q
e2e_wait_exit >/dev/null || e2e_fail "paging: no exit after the key"
e2e_start 80 24 "$BIN/vokapp"
e2e_wait_text "Coding Department" || e2e_fail "80x24: vokapp does not start"
e2e_keys C-c
e2e_wait_exit >/dev/null || e2e_fail "80x24: vokapp did not end at Ctrl-C"
e2e_start 80 23 "$BIN/vokview" "$E2E_DIR/thirty.ans"
rc=$(e2e_wait_exit) || e2e_fail "80x23: not refused"
[ "$rc" = 1 ] || e2e_fail "80x23: exit code $rc"
e2e_screen | grep -qF "vokview: this program needs a terminal of at least 80x24; this one is 80x23." ||
    e2e_fail "80x23: no message"
e2e_stty_same || e2e_fail "80x23: terminal settings changed by the refusal"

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
# Stopped for four seconds, the time under test: a display that caught up on
# it would draw twelve lines more. The job must stay stopped all that time.
viewer=$(pgrep -P "$(e2e_program_pid)" -n)
stopped_until() {
    [ "$(cut -d' ' -f3 "/proc/$viewer/stat" 2>/dev/null)" = T ] || e2e_fail "--baud and Ctrl-Z: the job left its stop"
    [ "$SECONDS" -ge "$1" ]
}
e2e_until 10 stopped_until $((SECONDS + 4)) || e2e_fail "--baud and Ctrl-Z: the stop did not last"
e2e_type 'clear; fg'
e2e_keys Enter
e2e_wait_text "slow 10" || e2e_fail "--baud and Ctrl-Z: no repaint after fg"
# At the link's pace the next line comes alone (a line takes 0.3 s), where
# catching up on four seconds would have drawn a dozen lines more at once,
# within the frames that follow the repaint (tens of milliseconds, measured
# under load).
before=$(shown)
e2e_wait_text "slow $((10 + before))" || e2e_fail "--baud and Ctrl-Z: no line after the repaint"
after=$(shown)
[ "$before" -le 13 ] && [ "$after" -le $((before + 2)) ] ||
    e2e_fail "--baud and Ctrl-Z: $before then $after lines just after fg, the display caught up"
e2e_wait_text "slow 20" || e2e_fail "--baud and Ctrl-Z: the display did not go on after fg"
# Esc ends the playing and q the final wait; q alone would wait for the
# playing's end, close to half a minute at this pace.
e2e_keys Escape
e2e_eventually e2e_idle "$(pgrep -P "$(e2e_program_pid)" -n)" || e2e_fail "--baud and Ctrl-Z: Esc did not end the playing"
e2e_keys q
e2e_wait_text '$' || e2e_fail "--baud and Ctrl-Z: no prompt after the end"

echo "vokview command line e2e passed"
