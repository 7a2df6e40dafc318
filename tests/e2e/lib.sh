# Harness for whole-program tests in a private tmux server: one server per
# script, one pane of a chosen size running one program under a small wrapper
# that records the exit code and the terminal settings before and after. The
# servers' sockets live in the scratch dir, so nothing stays in /tmp/tmux-UID.
#
# Use:
#   source "$SOURCE_DIR/tests/e2e/lib.sh"
#   e2e_init myname                      # private server, scratch dir $E2E_DIR, cleanup on exit
#   e2e_start 80 25 "$BIN/prog" args     # also: E2E_CWD=dir, E2E_STDOUT=file (redirect fd 1),
#                                        # E2E_IGNORE_HUP=1 (the pane's shell ignores SIGHUP)
#   e2e_wait_text "some text"            # waits (default 10 s) until the pane shows it
#   e2e_wait_no_text "some text"         # waits until the pane no longer shows it
#   e2e_eventually some_check args       # waits (10 s) until a check of the caller's succeeds
#   e2e_keys Down Down Enter             # tmux key names; e2e_type 'literal text'
#   e2e_wait_exit                        # waits for the end; prints the exit code
#   e2e_screen / e2e_screen_colour       # the pane as text (-e: with SGR colours)
#   e2e_program_pid                      # pid of the program, for kill -SIG
#   e2e_stty_same                        # true when `stty -g` after equals before
#   e2e_fail "message"                   # prints the screen and exits 1
#
# Programs run with VOK_SOUND=bell, so that no test sounds on the speakers of
# the session it runs in.
#
# Key names are those of tmux send-keys (Enter, Escape, Up, F1, C-c, ...).

E2E_TIMEOUT=${E2E_TIMEOUT:-30}

e2e_init() {
    E2E_RUNS=0
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vok-e2e-$1.XXXXXX")
    trap e2e_cleanup EXIT
}

e2e_cleanup() {
    local i
    for ((i = 1; i <= E2E_RUNS; i++)); do tmux -S "$E2E_DIR/tmux-$i" kill-server 2>/dev/null; done
    rm -rf "$E2E_DIR"
}

e2e_tmux() {
    tmux -S "$E2E_DIR/tmux-$E2E_RUNS" -f /dev/null "$@"
}

# e2e_start COLS ROWS COMMAND [ARGS...]: a fresh pane running the command.
# Each call replaces the previous session (in a new private server).
e2e_start() {
    local cols=$1 rows=$2
    shift 2
    rm -f "$E2E_DIR/rc" "$E2E_DIR/stty.before" "$E2E_DIR/stty.after"
    local cmd
    printf -v cmd '%q ' "$@"
    local redirect=""
    if [ -n "${E2E_STDOUT:-}" ]; then
        printf -v redirect '>%q' "$E2E_STDOUT"
    fi
    rm -f "$E2E_DIR/go"
    cat >"$E2E_DIR/run.sh" <<EOF
${E2E_IGNORE_HUP:+trap '' HUP}
while [ ! -e $(printf '%q' "$E2E_DIR/go") ]; do sleep 0.02; done
cd $(printf '%q' "${E2E_CWD:-$PWD}") || exit 99
stty -g >$(printf '%q' "$E2E_DIR/stty.before")
$cmd $redirect
rc=\$?
stty -g >$(printf '%q' "$E2E_DIR/stty.after")
echo \$rc >$(printf '%q' "$E2E_DIR/rc.tmp")
mv $(printf '%q' "$E2E_DIR/rc.tmp") $(printf '%q' "$E2E_DIR/rc")
# Keeps the pane and its screen until the terminal goes away: the read ends
# at the hang-up even when SIGHUP is ignored or the hang-up came earlier.
exec cat >/dev/null
EOF
    # A fresh server each time: a server still shutting down cannot be mistaken for the new one.
    e2e_tmux kill-server 2>/dev/null
    E2E_RUNS=$((E2E_RUNS + 1))
    local attempt
    for attempt in 1 2 3; do
        e2e_tmux new-session -d -s main -x "$cols" -y "$rows" \
            -e TERM=tmux-256color -e "COLORTERM=${E2E_COLORTERM-truecolor}" -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 \
            -e VOK_SOUND=bell "bash --norc --noprofile $(printf '%q' "$E2E_DIR/run.sh")" 2>/dev/null && break
        [ "$attempt" = 3 ] && return 1
        sleep 0.2
    done
    e2e_tmux set-option -g status off \; set-option -g window-size manual \; \
        resize-window -t main -x "$cols" -y "$rows"
    touch "$E2E_DIR/go"
}

e2e_resize() {
    e2e_tmux resize-window -t main -x "$1" -y "$2"
}

e2e_keys() {
    e2e_tmux send-keys -t main "$@"
}

e2e_type() {
    e2e_tmux send-keys -t main -l -- "$1"
}

e2e_screen() {
    e2e_tmux capture-pane -t main -p 2>/dev/null
}

e2e_screen_colour() {
    e2e_tmux capture-pane -t main -p -e 2>/dev/null
}

# e2e_wait_text TEXT [SECONDS]: true once the pane shows TEXT (a fixed string).
e2e_wait_text() {
    local text=$1 limit=${2:-$E2E_TIMEOUT}
    local deadline=$((SECONDS + limit))
    while [ $SECONDS -le $deadline ]; do
        if e2e_screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# e2e_eventually COMMAND [ARGS...]: true once the command succeeds, trying
# for up to 10 s.
e2e_eventually() {
    local deadline=$((SECONDS + 10))
    until "$@"; do
        [ $SECONDS -gt $deadline ] && return 1
        sleep 0.1
    done
}

# e2e_wait_no_text TEXT [SECONDS]: true once the pane no longer shows TEXT.
e2e_wait_no_text() {
    local text=$1 limit=${2:-$E2E_TIMEOUT}
    local deadline=$((SECONDS + limit))
    while [ $SECONDS -le $deadline ]; do
        if ! e2e_screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# e2e_wait_exit [SECONDS]: prints the program's exit code; false on timeout.
e2e_wait_exit() {
    local limit=${1:-$E2E_TIMEOUT}
    local deadline=$((SECONDS + limit))
    while [ $SECONDS -le $deadline ]; do
        if [ -f "$E2E_DIR/rc" ]; then
            cat "$E2E_DIR/rc"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The process id of the program under test (the wrapper's child).
e2e_program_pid() {
    pgrep -P "$(e2e_tmux display-message -p -t main '#{pane_pid}')" -n
}

e2e_running() {
    [ ! -f "$E2E_DIR/rc" ]
}

e2e_stty_same() {
    [ -s "$E2E_DIR/stty.before" ] && cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after"
}

e2e_fail() {
    echo "FAIL: $*" >&2
    echo "---- pane ----" >&2
    e2e_screen >&2
    echo "--------------" >&2
    exit 1
}
