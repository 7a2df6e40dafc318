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
#   e2e_wait_text "some text"            # waits (E2E_TIMEOUT, 30 s) until the pane shows it
#   e2e_wait_no_text "some text"         # waits until the pane no longer shows it
#   e2e_eventually some_check args       # waits until a check of the caller's succeeds
#   e2e_eventually e2e_idle              # waits until the program has taken the keys sent and
#                                        # waits for the next with nothing else due
#   e2e_keys Down Down Enter             # tmux key names; e2e_type 'literal text'
#   e2e_wait_exit                        # waits for the end; prints the exit code
#   e2e_screen / e2e_screen_colour       # the pane as text (-e: with SGR colours)
#   e2e_shows "text" / e2e_hides "text"  # true when the pane shows it now / does not
#   e2e_program_pid                      # pid of the program, for kill -SIG
#   e2e_poll_state PID                   # forever / timed: the poll a process is blocked in
#   e2e_stty_same                        # true when `stty -g` after equals before
#   e2e_fail "message"                   # prints the screen and exits 1
#
# Every wait looks again every 0.1 s until what it waits for is there. A test
# sleeps only where a span of time is itself under test, and says why.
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
    # A fresh server each time, and for each attempt: a server still shutting
    # down, or one that failed to start, cannot be mistaken for the new one.
    e2e_tmux kill-server 2>/dev/null
    local attempt
    for attempt in 1 2 3; do
        E2E_RUNS=$((E2E_RUNS + 1))
        e2e_tmux new-session -d -s main -x "$cols" -y "$rows" \
            -e TERM=tmux-256color -e "COLORTERM=${E2E_COLORTERM-truecolor}" -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 \
            -e VOK_SOUND=bell "bash --norc --noprofile $(printf '%q' "$E2E_DIR/run.sh")" 2>/dev/null && break
        [ "$attempt" = 3 ] && return 1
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

# e2e_until SECONDS COMMAND [ARGS...]: true once the command succeeds, false
# when it has not within SECONDS.
e2e_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -gt $deadline ] && return 1
        sleep 0.1
    done
}

e2e_shows() { e2e_screen | grep -qF -- "$1"; }
e2e_hides() { ! e2e_shows "$1"; }

# e2e_wait_text TEXT [SECONDS]: true once the pane shows TEXT (a fixed string).
e2e_wait_text() { e2e_until "${2:-$E2E_TIMEOUT}" e2e_shows "$1"; }

# e2e_wait_no_text TEXT [SECONDS]: true once the pane no longer shows TEXT.
e2e_wait_no_text() { e2e_until "${2:-$E2E_TIMEOUT}" e2e_hides "$1"; }

# e2e_eventually COMMAND [ARGS...]: true once the command succeeds.
e2e_eventually() { e2e_until "$E2E_TIMEOUT" "$@"; }

# e2e_wait_exit [SECONDS]: prints the program's exit code; false on timeout.
e2e_wait_exit() {
    e2e_until "${1:-$E2E_TIMEOUT}" test -f "$E2E_DIR/rc" && cat "$E2E_DIR/rc"
}

# The process id of the program under test (the wrapper's child).
e2e_program_pid() {
    pgrep -P "$(e2e_tmux display-message -p -t main '#{pane_pid}')" -n
}

# e2e_poll_state PID: "forever" when the process is blocked in a poll without a
# time-out, "timed" when in one with a time-out; false when it is not blocked
# in a poll. It reads the system call the process waits in, with its
# arguments (poll(fds, n, timeout), or ppoll(fds, n, timeout, ...) where
# there is no poll call and a null timeout means forever).
e2e_poll_state() {
    local call _ timeout
    read -r call _ _ timeout _ 2>/dev/null <"/proc/$1/syscall" || return 1
    case "$(uname -m):$call:$timeout" in
    x86_64:7:0xffffffff | x86_64:271:0x0 | aarch64:73:0x0) echo forever ;;
    x86_64:7:* | x86_64:271:* | aarch64:73:*) echo timed ;;
    *) return 1 ;;
    esac
}

# e2e_idle [PID [TTY]]: true when the program (the pane's, or PID) has read
# every byte typed on its terminal (the pane's, or TTY) and waits in a poll
# without a time-out: it has done all it will do with the keys sent so far,
# and nothing is due (a fade, a paced display or a frame awaiting the
# terminal's answer polls with a time-out). What it drew is then with tmux
# before tmux answers the next command. Looking up the pane's tty is a round
# trip to tmux, which also delivers the keys sent before.
e2e_idle() {
    local tty=${2:-$(e2e_tmux display-message -p -t main '#{pane_tty}')} pid=${1:-$(e2e_program_pid)}
    [ -n "$pid" ] && [ "$(e2e_poll_state "$pid")" = forever ] || return 1
    # FIONREAD: the bytes in the terminal's input queue, not yet read.
    perl -MFcntl -e 'sysopen(my $t, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or exit 2;
        my $n = pack("i", 0); ioctl($t, 0x541B, $n) or exit 2; exit(unpack("i", $n) != 0)' "$tty"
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
