# The console layer on a real terminal: the demo program in a tmux pane.
# Usage: bash console_terminal_e2e.sh BIN_DIR SOURCE_DIR
set -u
BIN=$1
source "$2/tests/e2e/lib.sh"
e2e_init console
DEMO="$BIN/console_demo"

# Screen text, colours through the DAC, glyphs, keys as BIOS codes, Ctrl-C.
e2e_start 80 25 "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "no title"
e2e_screen | grep -qF "Glyphs: ▲▼☺╔═╗░▒▓█" || e2e_fail "CP437 glyphs"
colour=$(e2e_screen_colour)
# A space shows no foreground, so the title's leading one goes with its background only.
grep -qF $'\e[48;2;0;0;170m \e[38;2;255;255;85mConsole demo ' <<<"$colour" || e2e_fail "title colours"
grep -qF $'\e[5m\e[38;2;255;85;85mBlinking light red' <<<"$colour" || e2e_fail "blink and light red"
e2e_keys Up
e2e_type 'é'
e2e_keys F12 Escape M-x C-z
e2e_wait_text "key 26" || e2e_fail "keys"
e2e_screen | grep -qzF $'key 0 72\nkey 130\nkey 0 134\nkey 27\nkey 0 45\nkey 26' || e2e_fail "key codes"
e2e_keys C-c
rc=$(e2e_wait_exit) || e2e_fail "Ctrl-C did not end the program"
[ "$rc" = 255 ] || e2e_fail "Ctrl-C exit code $rc"
e2e_screen | grep -qx '\^C' || e2e_fail "no caret-C line"
# The rows below the caret-C line are blank: the shell's cursor goes on the next one, and nothing scrolls.
e2e_screen | head -1 | grep -qF " Console demo" || e2e_fail "the picture scrolled after Ctrl-C"
e2e_stty_same || e2e_fail "terminal settings differ after Ctrl-C"

# On a terminal taller than the picture the caret-C line stays where the
# program's cursor was, and the shell gets the cursor on the row below it.
e2e_start 80 30 "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "no title on 30 rows"
e2e_keys C-c
e2e_wait_exit >/dev/null || e2e_fail "Ctrl-C did not end the program on 30 rows"
caret_row=$(e2e_screen | grep -nx '\^C' | cut -d: -f1)
[ -n "$caret_row" ] && [ "$caret_row" -le 25 ] || e2e_fail "caret-C line not inside the picture: '$caret_row'"
state=$(e2e_tmux display-message -p -t main '#{cursor_x} #{cursor_y}')
[ "$state" = "0 $caret_row" ] || e2e_fail "cursor after Ctrl-C: $state, not under the caret-C line"

# Without COLORTERM, tmux's terminfo entry has no RGB: the 256-colour cube.
E2E_COLORTERM= e2e_start 80 25 "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "no title in 256 colours"
e2e_screen_colour | grep -qF $'\e[48;5;19m \e[38;5;227mConsole demo ' || e2e_fail "256-colour title"
e2e_keys q
e2e_wait_exit >/dev/null || e2e_fail "no end in 256 colours"

# SIGINT from outside is a Ctrl-Break too.
e2e_start 80 25 "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "no title"
kill -INT "$(e2e_program_pid)" || e2e_fail "no program to signal"
rc=$(e2e_wait_exit) || e2e_fail "SIGINT did not end the program"
[ "$rc" = 255 ] || e2e_fail "SIGINT exit code $rc"
e2e_stty_same || e2e_fail "terminal settings differ after SIGINT"

# A resize repaints; SIGCONT repaints everything; SIGTERM restores the terminal and ends.
e2e_start 80 25 "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "no title"
pid=$(e2e_program_pid)
e2e_resize 90 30
e2e_wait_text "Blinking light red" || e2e_fail "nothing shown after a resize"
e2e_screen | head -1 | grep -qF " Console demo" || e2e_fail "no repaint after a resize"
e2e_resize 70 20
e2e_wait_text "Terminal too small" || e2e_fail "no notice on a small terminal"
e2e_screen | head -1 | grep -qF " Console demo" || e2e_fail "what fits is not shown"
e2e_resize 80 25
e2e_wait_no_text "Terminal too small" || e2e_fail "the notice stayed"
# (SIGTSTP would be discarded here: the wrapper's process group has no job control.)
kill -STOP "$pid"
printf '\e[2J\e[HSCRIBBLE' >"$(e2e_tmux display-message -p -t main '#{pane_tty}')"
e2e_wait_text SCRIBBLE || e2e_fail "could not scribble on the pane"
kill -CONT "$pid"
e2e_wait_no_text SCRIBBLE || e2e_fail "no repaint after SIGCONT"
e2e_screen | head -1 | grep -qF " Console demo" || e2e_fail "no picture after SIGCONT"
e2e_keys Up
e2e_wait_text "key 0 72" || e2e_fail "no keys after SIGCONT"
kill -TERM "$pid"
rc=$(e2e_wait_exit) || e2e_fail "SIGTERM did not end the program"
[ "$rc" = 143 ] || e2e_fail "SIGTERM exit status $rc"
e2e_stty_same || e2e_fail "terminal settings differ after SIGTERM"

# A hang-up and a crash signal restore the terminal too, then end the program by that signal.
for sig in HUP:129 SEGV:139 USR1:138 XCPU:152; do
    e2e_start 80 25 "$DEMO"
    e2e_wait_text "Console demo" || e2e_fail "no title before SIG${sig%:*}"
    kill -"${sig%:*}" "$(e2e_program_pid)" || e2e_fail "no program to signal"
    rc=$(e2e_wait_exit) || e2e_fail "SIG${sig%:*} did not end the program"
    [ "$rc" = "${sig#*:}" ] || e2e_fail "SIG${sig%:*} exit status $rc"
    e2e_stty_same || e2e_fail "terminal settings differ after SIG${sig%:*}"
    [ "$(e2e_tmux display-message -p -t main '#{cursor_flag} #{wrap_flag}')" = "1 1" ] ||
        e2e_fail "cursor or autowrap not restored after SIG${sig%:*}"
done

# A program that runs out of stack gets its terminal back as well.
e2e_start 80 25 "$DEMO" --overflow
rc=$(e2e_wait_exit) || e2e_fail "no end after the stack ran out"
[ "$rc" = 139 ] || e2e_fail "exit status after the stack ran out: $rc"
e2e_stty_same || e2e_fail "terminal settings differ after the stack ran out"

# A file that outgrows the size limit is a disk write error, not a signal that
# ends the program with the terminal still raw.
e2e_start 80 25 bash -c 'ulimit -f 0; exec "$0" --write "$1"' "$DEMO" "$E2E_DIR/limited.txt"
rc=$(e2e_wait_exit) || e2e_fail "no end after writing past the size limit"
[ "$rc" = 101 ] || e2e_fail "exit code after writing past the size limit: $rc"
e2e_screen | sed -n 4p | grep -qE '^Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\.$' ||
    e2e_fail "no run-time error line under the demo's lines"
[ "$(e2e_tmux display-message -p -t main '#{cursor_x} #{cursor_y}')" = "0 4" ] ||
    e2e_fail "cursor after the run-time error is not under the error line"
e2e_stty_same || e2e_fail "terminal settings differ after the run-time error"

# Suspended from an interactive shell with job control: SIGTSTP hands the
# terminal back with its settings, fg resumes with a full repaint.
e2e_start 80 25 env PS1='prompt$ ' bash --norc --noprofile -i
e2e_wait_text 'prompt$' || e2e_fail "no interactive shell"
e2e_type "stty -g >$E2E_DIR/shell.before; $DEMO; stty -g >$E2E_DIR/shell.after"
e2e_keys Enter
e2e_wait_text "Console demo" || e2e_fail "no title under the interactive shell"
pid=$(pgrep -P "$(e2e_program_pid)" -n)
[ -n "$pid" ] || e2e_fail "no program under the interactive shell"
kill -TSTP "$pid"
e2e_wait_text "Stopped" || e2e_fail "SIGTSTP did not suspend"
[ "$(ps -o stat= -p "$pid" | cut -c1)" = T ] || e2e_fail "not stopped after SIGTSTP"
e2e_type "stty -g >$E2E_DIR/shell.stopped; fg"
e2e_keys Enter
e2e_wait_text "Blinking light red" || e2e_fail "no repaint after fg"
e2e_screen | grep -q Stopped && e2e_fail "the shell's lines are still on the screen after fg"
e2e_keys Up q
e2e_wait_text "bye" || e2e_fail "no keys after fg"
e2e_eventually test -s "$E2E_DIR/shell.after" || e2e_fail "the shell did not write its settings after the end"
cmp -s "$E2E_DIR/shell.before" "$E2E_DIR/shell.stopped" || e2e_fail "settings while stopped differ from the shell's"
cmp -s "$E2E_DIR/shell.before" "$E2E_DIR/shell.after" || e2e_fail "settings after the end differ from the shell's"

# Redirected standard output gets the data and nothing of the interface.
E2E_STDOUT="$E2E_DIR/out" e2e_start 80 25 "$DEMO" --stdout "DATA LINE"
e2e_wait_text "Console demo" || e2e_fail "no title with redirected output"
e2e_keys q
rc=$(e2e_wait_exit) || e2e_fail "q did not end the program"
[ "$rc" = 0 ] || e2e_fail "q exit code $rc"
[ "$(od -An -c "$E2E_DIR/out" | tr -s ' ')" = "$(printf 'DATA LINE\r\n' | od -An -c | tr -s ' ')" ] ||
    e2e_fail "standard output: $(od -c "$E2E_DIR/out")"
e2e_screen | grep -qx 'bye' || e2e_fail "the last screen is gone"
e2e_stty_same || e2e_fail "terminal settings differ after q"

# Standard output on the terminal itself goes through the console's ANSI driver onto the screen.
e2e_start 80 25 "$DEMO" --stdout $'\e[1;31mDATA LINE'
e2e_wait_text "DATA LINE" || e2e_fail "standard output on the terminal not shown"
# Light red, on black (tmux may restate the background after the foreground).
e2e_screen_colour | grep -qE $'\e\\[38;2;255;85;85m(\e\\[48;2;0;0;0m)?DATA LINE' ||
    e2e_fail "the ANSI colours of standard output"
e2e_keys q
e2e_wait_exit >/dev/null || e2e_fail "no end with standard output on the terminal"

# The tall mode on a 30-row terminal follows the cursor.
e2e_start 80 30 "$DEMO" --tall
e2e_wait_text "Console demo" || e2e_fail "tall mode"
e2e_screen | grep -qx 'tall line 45' || e2e_fail "the view did not follow the cursor"
e2e_keys q
e2e_wait_exit >/dev/null || e2e_fail "tall mode did not end"

# Keys typed during a delay are read after it; a Ctrl-C during a delay is seen.
e2e_start 80 25 "$DEMO" --delay 1500
e2e_wait_text "waiting" || e2e_fail "no delay"
e2e_type 'ab'
e2e_keys Down
e2e_wait_text "ready" || e2e_fail "the delay did not end"
e2e_wait_text "key 0 80" || e2e_fail "typeahead lost"
e2e_screen | grep -qzF $'ready\nkey 97\nkey 98\nkey 0 80' || e2e_fail "typeahead out of order"
e2e_keys q
e2e_wait_exit >/dev/null || e2e_fail "no end after typeahead"
e2e_start 80 25 "$DEMO" --delay 20000
e2e_wait_text "waiting" || e2e_fail "no long delay"
e2e_keys C-c
rc=$(e2e_wait_exit 5) || e2e_fail "Ctrl-C during a delay was not seen"
[ "$rc" = 255 ] || e2e_fail "Ctrl-C during a delay: exit code $rc"

# The shell's lines go into the scrollback, the grid is drawn on the main
# screen, and at the end the cursor, autowrap and cursor visibility are the
# shell's again, with the cursor where the program left it.
e2e_start 80 25 bash -c 'for i in 1 2 3; do echo "shell line $i"; done; exec "$0"' "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "no title after shell lines"
e2e_screen | grep -q "shell line" && e2e_fail "the shell's lines were not pushed up"
e2e_tmux capture-pane -t main -p -S -50 | grep -qx "shell line 3" || e2e_fail "the shell's lines are not in the scrollback"
[ "$(e2e_tmux display-message -p -t main '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen used"
e2e_keys q
e2e_wait_exit >/dev/null || e2e_fail "no end"
state=$(e2e_tmux display-message -p -t main '#{cursor_flag} #{wrap_flag} #{cursor_x} #{cursor_y}')
# "bye" is written on row 4, leaving the program's cursor at the start of row 5 (0-based 4).
[ "$state" = "1 1 0 4" ] || e2e_fail "terminal state after the end: $state"

# A terminal that goes away without a SIGHUP reaching the program (its
# shell ignores the signal) ends the program instead of leaving it spinning.
E2E_IGNORE_HUP=1 e2e_start 80 25 "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "no title before the hang-up"
pid=$(e2e_program_pid)
e2e_tmux kill-server
rc=$(e2e_wait_exit 5) || { kill -KILL "$pid"; e2e_fail "the program outlived its terminal"; }
[ "$rc" = 129 ] || e2e_fail "exit code after the hang-up: $rc"

# A terminal smaller than 80x24 is refused before it is touched.
e2e_start 70 20 "$DEMO"
rc=$(e2e_wait_exit) || e2e_fail "small terminal"
[ "$rc" = 1 ] || e2e_fail "small terminal exit code $rc"
e2e_screen | grep -qF "console_demo: this program needs a terminal of at least 80x24;" || e2e_fail "no message for a small terminal"
e2e_stty_same || e2e_fail "terminal settings changed by the refusal"
exit 0
