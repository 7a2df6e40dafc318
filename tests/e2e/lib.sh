# Harness for whole-program tests in a private tmux server: one server per
# script, one pane of a chosen size running one program under a small wrapper
# that records the exit code and the terminal settings before and after.
#
# Use:
#   source "$SOURCE_DIR/tests/e2e/lib.sh"
#   e2e_init myname                      # private server, scratch dir $E2E_DIR, cleanup on exit
#   e2e_start 80 25 "$BIN/prog" args     # also: E2E_CWD=dir, E2E_STDOUT=file (redirect fd 1)
#   e2e_wait_text "some text"            # waits (default 10 s) until the pane shows it
#   e2e_keys Down Down Enter             # tmux key names; e2e_type 'literal text'
#   e2e_wait_exit                        # waits for the end; prints the exit code
#   e2e_screen / e2e_screen_colour       # the pane as text (-e: with SGR colours)
#   e2e_stty_same                        # true when `stty -g` after equals before
#   e2e_fail "message"                   # prints the screen and exits 1
#
# Key names are those of tmux send-keys (Enter, Escape, Up, F1, C-c, ...).

E2E_TIMEOUT=${E2E_TIMEOUT:-10}

e2e_init() {
    E2E_NAME="vok-e2e-$1-$$"
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/$E2E_NAME.XXXXXX")
    trap e2e_cleanup EXIT
}

e2e_cleanup() {
    tmux -L "$E2E_NAME" kill-server 2>/dev/null
    rm -rf "$E2E_DIR"
}

e2e_tmux() {
    tmux -L "$E2E_NAME" -f /dev/null "$@"
}

# e2e_start COLS ROWS COMMAND [ARGS...]: a fresh pane running the command.
# Each call replaces the previous session.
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
while [ ! -e $(printf '%q' "$E2E_DIR/go") ]; do sleep 0.02; done
cd $(printf '%q' "${E2E_CWD:-$PWD}") || exit 99
stty -g >$(printf '%q' "$E2E_DIR/stty.before")
$cmd $redirect
rc=\$?
stty -g >$(printf '%q' "$E2E_DIR/stty.after")
echo \$rc >$(printf '%q' "$E2E_DIR/rc.tmp")
mv $(printf '%q' "$E2E_DIR/rc.tmp") $(printf '%q' "$E2E_DIR/rc")
exec sleep 100000
EOF
    e2e_tmux kill-server 2>/dev/null
    e2e_tmux new-session -d -s main -x "$cols" -y "$rows" \
        -e TERM=tmux-256color -e "COLORTERM=${E2E_COLORTERM-truecolor}" -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 \
        "bash --norc --noprofile $(printf '%q' "$E2E_DIR/run.sh")" || return 1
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
    e2e_tmux capture-pane -t main -p
}

e2e_screen_colour() {
    e2e_tmux capture-pane -t main -p -e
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
