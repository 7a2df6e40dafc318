#!/usr/bin/env bash
# Both programs on a terminal that answers for its palette (palette_terminal.py
# between the tmux pane and an interactive bash): while a program runs the
# terminal's entries are the VGA colours, and the colours the terminal
# answered come back on every way out: a stop with Ctrl-Z (the program's
# colours again on fg), Ctrl-C, SIGTERM and SIGHUP. The entry of light grey
# tells which: VGA's aa/aa/aa or the answered e5/e5/e5.
set -uo pipefail
BIN=$1
SRC=$2
source "$2/tests/e2e/lib.sh"
e2e_init palette
ART=$E2E_DIR/art
LOG=$E2E_DIR/terminal.log
mkdir -p "$ART"
cp "$2"/samples/*.VOK "$ART/"

shell() {
    : >"$LOG"
    E2E_CWD=$ART e2e_start 80 25 python3 "$SRC/tests/e2e/palette_terminal.py" "$LOG" env PS1='$ ' bash --norc -i
    e2e_wait_text '$' || e2e_fail "no shell prompt"
}
typed() {
    e2e_type "$1"
    e2e_keys Enter
}
# The program under the shell under the palette terminal under the pane's wrapper.
program_pid() { pgrep -P "$(pgrep -P "$(e2e_program_pid)" -n)" -n; }
start() {
    typed "clear; $1"
    e2e_wait_text "$2" || e2e_fail "$1: no '$2'"
    PID=$(program_pid)
    [ -n "$PID" ] || e2e_fail "$1: no process"
}
ended() { case "$(ps -o stat= -p "$PID" | cut -c1)" in "" | Z) return 0 ;; *) return 1 ;; esac }
# The colour the program last set light grey (entry 7) to.
light_grey() { perl -0777 -ne 'my @all = /\e\]4;(?:[^\a]*;)?7;rgb:([0-9a-f\/]+)/g; print $all[-1] // ""' "$LOG"; }
light_grey_is() { [ "$(light_grey)" = "$1" ]; }
programs_colours() { e2e_eventually light_grey_is aa/aa/aa || e2e_fail "$1: the entries are not the VGA colours"; }
given_back() { e2e_eventually light_grey_is e5/e5/e5 || e2e_fail "$1: the palette was not given back"; }

shell
for program in "vokapp|ANSi Artist" "vokview|███████▄"; do
    name=${program%%|*}
    text=${program#*|}
    for way in C-c TERM HUP; do
        start "$BIN/$name" "$text"
        programs_colours "$name"
        if [ $way = C-c ]; then
            e2e_keys C-z
            e2e_wait_text "Stopped" || e2e_fail "$name: not stopped"
            given_back "$name stopped"
            typed "fg"
            programs_colours "$name back in the foreground"
            e2e_eventually e2e_idle "$PID" || e2e_fail "$name: not waiting for keys after fg"
            e2e_keys C-c
        else
            kill -$way "$PID"
        fi
        e2e_eventually ended || e2e_fail "$name: still there after $way"
        given_back "$name after $way"
    done
done
e2e_wait_text '$' || e2e_fail "no prompt at the end"
