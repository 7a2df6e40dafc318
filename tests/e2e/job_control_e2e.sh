#!/usr/bin/env bash
# Job control under an interactive bash in a tmux pane, for both programs: a job
# stopped with Ctrl-Z ends on kill %1, kill -HUP %1 and kill -INT %1 (then
# continued) without being stopped again for writing to the terminal; a job
# stopped with Ctrl-Z or from outside, continued in the background and brought
# back with fg waits quietly meanwhile and comes back in raw mode, mouse
# reporting off, its picture whole; the shell's terminal settings are the same
# afterwards. Last, a hang-up while keys are awaited and a file is still being
# written leaves no file behind.
set -uo pipefail
BIN=$1
source "$2/tests/e2e/lib.sh"
e2e_init job_control
ART=$E2E_DIR/art
mkdir -p "$ART"
cp "$2"/samples/*.VOK "$ART/"

shell() {
    E2E_CWD=$ART e2e_start 80 25 env PS1='$ ' bash --norc -i
    e2e_wait_text '$' || e2e_fail "no shell prompt"
}
typed() {
    e2e_type "$1"
    e2e_keys Enter
}
# The shell's terminal settings into the file NAME, once written.
settings() {
    rm -f "$E2E_DIR/$1"
    typed "stty -g >$E2E_DIR/$1"
    e2e_eventually test -s "$E2E_DIR/$1" || e2e_fail "the shell did not write its settings"
}
# start COMMAND TEXT: the program typed into the shell, up to a screen showing TEXT; sets PID.
start() {
    typed "clear; $1"
    e2e_wait_text "$2" || e2e_fail "$1: no '$2'"
    PID=$(pgrep -P "$(e2e_program_pid)" -n)
    [ -n "$PID" ] || e2e_fail "$1: no process"
}
state() { ps -o stat= -p "$PID" | cut -c1; }
# Ended: no process, or one the shell has yet to reap.
ended() { case "$(state)" in "" | Z) return 0 ;; *) return 1 ;; esac }
gone() { e2e_eventually ended; }
in_state() { [ "$(state)" = "$1" ]; }
# Continued in the background, the program looks now and then whether it has
# the terminal again (a poll with a time-out); what it would do wrong there,
# a write or a change of settings that stops it again, comes before that wait.
waits_in_background() { [ "$(e2e_poll_state "$PID")" = timed ]; }
stopped() {
    e2e_wait_text "Stopped" || e2e_fail "$1: not stopped"
    e2e_eventually in_state T || e2e_fail "$1: the shell says stopped, the process is '$(state)'"
}
pane() { e2e_tmux display-message -p -t main "$1"; }
raw_mode() { stty -a -F "$(pane '#{pane_tty}')" | grep -q -- '-icanon .*-echo '; }

# Each program with the text of the first screen that waits for a key.
for program in "vokapp|ANSi Artist" "vokview|███████▄"; do
    name=${program%%|*}
    text=${program#*|}

    shell
    settings before
    for sig in TERM HUP INT; do
        start "$BIN/$name" "$text"
        e2e_keys C-z
        stopped "$name"
        # The shell continues a stopped job it sends TERM or HUP to, not one it sends INT to.
        if [ $sig = INT ]; then typed "kill -INT %1; kill -CONT %1"; else typed "kill -$sig %1"; fi
        gone || e2e_fail "$name: stopped, still there after kill -$sig %1 (state $(state))"
        e2e_screen | grep -qF "tty output" && e2e_fail "$name: stopped again for writing after kill -$sig %1"
        settings after
        cmp -s "$E2E_DIR/before" "$E2E_DIR/after" || e2e_fail "$name: terminal settings changed by kill -$sig %1"
    done

    for stop in C-z TSTP; do
        start "$BIN/$name" "$text"
        if [ $stop = TSTP ]; then kill -TSTP "$PID"; else e2e_keys C-z; fi
        stopped "$name"
        typed "bg"
        e2e_wait_text "&" || e2e_fail "$name: not continued in the background"
        e2e_eventually waits_in_background ||
            e2e_fail "$name: no wait for the terminal in the background (state $(state))"
        [ "$(state)" != T ] || e2e_fail "$name: stopped again in the background"
        e2e_screen | grep -qF '$ bg' || e2e_fail "$name: drew over the shell from the background"
        # Something switches mouse reporting on while the job is away.
        typed $'clear; printf \'\\e[?1000h\\e[?1006h\'; fg'
        e2e_wait_text "$text" || e2e_fail "$name ($stop, bg): no repaint after fg"
        e2e_eventually raw_mode || e2e_fail "$name ($stop, bg): not in raw mode after fg"
        [ "$(pane '#{mouse_standard_flag}#{mouse_sgr_flag}')" = 00 ] ||
            e2e_fail "$name ($stop, bg): mouse reporting left on after fg"
        e2e_screen | grep -qF "Stopped" && e2e_fail "$name ($stop, bg): the shell's lines are left after fg"
        e2e_keys C-c
        gone || e2e_fail "$name ($stop, bg): Ctrl-C after fg did not end it"
        settings after
        cmp -s "$E2E_DIR/before" "$E2E_DIR/after" || e2e_fail "$name ($stop, bg): terminal settings changed"
    done
done

# A hang-up while keys are awaited, with a file being written whole: with
# SIGHUP reaching the program, and with its shell ignoring it, so that only
# the terminal's descriptor tells.
for ignore in "" 1; do
    mkdir -p "$E2E_DIR/out"
    E2E_IGNORE_HUP=$ignore e2e_start 80 25 "$BIN/console_demo" --unfinished "$E2E_DIR/out/report.txt"
    e2e_wait_text "Console demo" || e2e_fail "no demo"
    PID=$(e2e_program_pid)
    [ -n "$(ls -A "$E2E_DIR/out")" ] || e2e_fail "no unfinished file while keys are awaited"
    e2e_tmux kill-server
    gone || { kill -KILL "$PID"; e2e_fail "the demo outlived its terminal${ignore:+ (SIGHUP ignored)}"; }
    [ -z "$(ls -A "$E2E_DIR/out")" ] || e2e_fail "left behind after the hang-up${ignore:+ (SIGHUP ignored)}: $(ls -A "$E2E_DIR/out")"
done
echo ok
