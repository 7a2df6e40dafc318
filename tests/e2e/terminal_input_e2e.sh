#!/usr/bin/env bash
# The terminal side on a real terminal, with the console demo in a tmux pane:
# mouse reports and Latin-1 input, late replies on vokview's intro, Ctrl-Z under
# a shell with job control and without one, terminals refused for lack of
# colours, and the colour override.
set -uo pipefail
BIN=$1
source "$2/tests/e2e/lib.sh"
e2e_init terminal_input
DEMO="$BIN/console_demo"

# Mouse reports (X10, SGR, urxvt) are swallowed whole; a Latin-1 é is typed as CP437 130.
e2e_start 80 25 "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "no title"
e2e_type $'\e[M #!'
e2e_type $'\e[<0;3;4M\e[<0;3;4m\e[32;5;7M'
e2e_tmux send-keys -t main -H e9
e2e_type 'k'
e2e_wait_text "key 107" || e2e_fail "no key after the mouse reports"
[ "$(e2e_screen | grep '^key')" = $'key 130\nkey 107' ] || e2e_fail "Latin-1 input lost or a mouse report turned into keys"
e2e_keys q
e2e_wait_exit >/dev/null || e2e_fail "no end"

# Replies that come late (a cursor report, a mode report, an OSC colour answer)
# and a mouse click leave vokview's intro up; a key then dismisses it.
mkdir -p "$E2E_DIR/art"
cp "$2"/samples/*.VOK "$E2E_DIR/art/"
E2E_CWD="$E2E_DIR/art" e2e_start 80 25 "$BIN/vokview"
e2e_eventually e2e_idle || e2e_fail "the intro does not wait for a key"
intro=$(e2e_screen)
e2e_type $'\e[12;40R\e[?2026;2$y\e]11;rgb:0000/0000/0000\e\\\e]4;1;rgb:cdcd/0000/0000\a\e[<0;3;4M\e[<0;3;4m'
# Taken and waiting for a key again: a dismissed intro would be fading out, or
# gone by then.
e2e_eventually e2e_idle
e2e_running || e2e_fail "a late reply or a click ended vokview"
[ "$(e2e_screen)" = "$intro" ] || e2e_fail "a late reply or a click dismissed the intro"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "no main screen after a key"
e2e_keys Escape
e2e_wait_exit >/dev/null || e2e_fail "vokview did not end"

# Without job control (the wrapper is a plain script) Ctrl-Z stays the DOS key.
e2e_start 80 25 "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "no title"
e2e_keys C-z
e2e_wait_text "key 26" || e2e_fail "Ctrl-Z without job control is not the key 26"
e2e_keys q
e2e_wait_exit >/dev/null || e2e_fail "no end"

# Under an interactive shell Ctrl-Z suspends: the shell's prompt comes below the
# picture with the terminal restored, and fg brings the whole picture back.
e2e_start 80 25 env PS1='$ ' bash --norc --noprofile -i
e2e_wait_text '$' || e2e_fail "no shell prompt"
e2e_type "stty -g >$E2E_DIR/shell.stty; $DEMO"
e2e_keys Enter
e2e_wait_text "Console demo" || e2e_fail "no title under the shell"
e2e_keys C-z
e2e_wait_text "Stopped" || e2e_fail "Ctrl-Z did not suspend"
e2e_screen | grep -qF "key 26" && e2e_fail "Ctrl-Z was typed as a key as well"
e2e_type "stty -g >$E2E_DIR/stopped.stty"
e2e_keys Enter
e2e_eventually test -s "$E2E_DIR/stopped.stty"
cmp -s "$E2E_DIR/shell.stty" "$E2E_DIR/stopped.stty" || e2e_fail "terminal settings not restored while suspended"
e2e_tmux send-keys -t main -l 'clear; fg'
e2e_keys Enter
e2e_wait_text "Glyphs:" || e2e_fail "no repaint after fg"
e2e_screen | head -1 | grep -qF " Console demo" || e2e_fail "the picture is not whole after fg"
e2e_keys Up
e2e_wait_text "key 0 72" || e2e_fail "no keys after fg"
e2e_keys q
e2e_wait_text '$' || e2e_fail "no prompt after the end"

# Terminals without colours are refused with one line and exit code 1, unless VOK_COLORS says otherwise.
for term in dumb vt100; do
    e2e_start 80 25 env TERM=$term "$DEMO"
    rc=$(e2e_wait_exit) || e2e_fail "TERM=$term: no end"
    [ "$rc" = 1 ] || e2e_fail "TERM=$term: exit code $rc"
    e2e_tmux capture-pane -t main -p -J | grep -qxF \
        "console_demo: TERM=$term shows no colours, and this program needs them; VOK_COLORS=16, 256 or 24bit overrides this." ||
        e2e_fail "TERM=$term: no message"
done
e2e_start 80 25 env TERM=vt100 VOK_COLORS=16 "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "VOK_COLORS=16 did not override TERM=vt100"
e2e_screen_colour | grep -qF $'\e[44m \e[93mConsole demo ' || e2e_fail "not 16 colours with VOK_COLORS=16"
e2e_keys q
e2e_wait_exit >/dev/null || e2e_fail "no end with VOK_COLORS=16"

# COLORTERM=truecolor inherited into a screen session does not bring 24-bit colour.
e2e_start 80 25 env TERM=screen "$DEMO"
e2e_wait_text "Console demo" || e2e_fail "no title under TERM=screen"
e2e_screen_colour | grep -qF $'\e[38;2;' && e2e_fail "24-bit colour sent to TERM=screen"
e2e_screen_colour | grep -qF $'\e[44m \e[93mConsole demo ' || e2e_fail "not 16 colours under TERM=screen"
e2e_keys q
e2e_wait_exit >/dev/null || e2e_fail "no end under TERM=screen"
echo ok
