# The speaker heard: a private PulseAudio server with a null sink, started and
# stopped here; its monitor is recorded with parec while tone_demo plays in a
# tmux pane, and tone_measure finds the tones in the recording. Also the
# fallbacks on a real terminal (bells counted in the pane's output), and that
# nothing sounds on after the program ends, however it ends, or while it is
# stopped.
# Usage: bash tone_server_test.sh BIN_DIR SOURCE_DIR
# Exit code 77 (skipped) only when pulseaudio cannot be installed here.
set -u
BIN=$1
SRC=$2

missing=()
for tool in pulseaudio pactl pacat parec tmux; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ] || { command -v sudo >/dev/null && sudo -n true 2>/dev/null; }; then
        echo "FAIL: missing ${missing[*]}: run tools/install-deps.sh" >&2
        exit 1
    fi
    echo "SKIP: missing ${missing[*]}, and no root to install them" >&2
    exit 77
fi

source "$SRC/tests/e2e/lib.sh"
e2e_init sound
DEMO=$BIN/tone_demo
MEASURE=$BIN/tone_measure
PA=$E2E_DIR/pulse
mkdir -p "$PA/run" "$PA/home" "$PA/tmp"
PIDS=()
cleanup() {
    local i
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null; done
    wait 2>/dev/null
    e2e_cleanup
}
trap cleanup EXIT

# A server of our own: no configuration script (-n), no D-Bus, nothing of the
# user's session; a null sink at 48 kHz and a socket of its own. As root it
# warns that it is not meant to run as root, and runs (--system=false keeps
# it a per-user server in the private directories).
export HOME=$PA/home XDG_RUNTIME_DIR=$PA/run PULSE_RUNTIME_PATH=$PA/run PULSE_STATE_PATH=$PA/home
export PULSE_SERVER=unix:$PA/socket
# Without a machine id (a minimal system) the clients keep a runtime folder
# in TMPDIR: this one goes with the scratch dir.
export TMPDIR=$PA/tmp
pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit --use-pid-file=false \
    --log-target=file:"$PA/log" \
    -L "module-null-sink sink_name=vok rate=48000" \
    -L "module-native-protocol-unix socket=$PA/socket auth-anonymous=1" &
PIDS+=($!)
e2e_eventually pactl info >/dev/null 2>&1 || { cat "$PA/log" >&2; e2e_fail "the private PulseAudio server did not start"; }

# The null sink renders only while a stream plays, and the first stream's
# small latency takes effect only once the sink's first block (about two
# seconds) has run out. A stream of silence keeps it rendering in real time
# from here on, so each recording is one continuous time line.
pacat --raw --format=s16le --rate=48000 --channels=1 --latency-msec=20 /dev/zero &
PIDS+=($!)
sink_latency_us() { pactl list sinks | sed -n 's/^[[:space:]]*Latency: \([0-9]*\) usec.*/\1/p'; }
sink_quick() {
    latency=$(sink_latency_us)
    [ -n "$latency" ] && [ "$latency" -lt 50000 ]
}
e2e_eventually sink_quick || e2e_fail "the null sink kept a latency of ${latency:-?} us"

REC=$E2E_DIR/rec.raw
# The milliseconds recorded so far (48 kHz, 16-bit mono: 96 bytes a millisecond).
rec_ms() { echo $(($(stat -c %s "$REC") / 96)); }
rec_reaches() { [ "$(rec_ms)" -ge "$1" ]; }
# The recording has begun once the monitor's first samples are in the file:
# the stream of silence keeps them coming.
rec_start() {
    : >"$REC"
    parec -d vok.monitor --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 >"$REC" &
    REC_PID=$!
    e2e_eventually rec_reaches 1 || e2e_fail "parec records nothing"
}
# The recording goes on for 600 ms of sound after the program's end, so that
# a tone left on would be heard: after the end the server can only play out
# what it holds (the player's 40 ms lead and the sink's latency, under 50 ms),
# and the program's close waits at most 300 ms for its player to flush.
rec_stop() {
    e2e_eventually rec_reaches $(($(rec_ms) + 600)) || e2e_fail "the recording stalled"
    kill -INT "$REC_PID"
    wait "$REC_PID" 2>/dev/null
}
# The tones heard, one "start_ms length_ms hz" line each; a tone still
# sounding is measured up to the end of the recording.
tones() { "$MEASURE" 48000 "$REC"; }
# hearing COUNT MS: COUNT tones heard, the last for at least MS, at 440 Hz.
hearing() {
    tones | awk -v n="$1" -v ms="$2" 'END { exit !(NR == n && $2 >= ms && $3 > 431 && $3 < 449) }'
}
# silent_after_one MS: one tone heard, and MS of silence recorded after it.
silent_after_one() {
    local now
    now=$(rec_ms)
    tones | awk -v now="$now" -v ms="$1" 'END { exit !(NR == 1 && now - ($1 + $2) >= ms) }'
}

# demo ENV... -- ARGS...: starts tone_demo with that environment in a pane and
# begins collecting what it writes to the terminal.
demo() {
    local envs=()
    while [ "$1" != -- ]; do
        envs+=("$1")
        shift
    done
    shift
    e2e_start 80 25 env -u SSH_CONNECTION -u SSH_TTY -u VOK_SOUND "${envs[@]}" "$DEMO" "$@"
    e2e_wait_text "Tone demo" || e2e_fail "tone_demo did not start"
    # The pipe is in place when the command returns, before the keys that follow.
    : >"$E2E_DIR/pane.out"
    e2e_tmux pipe-pane -t main -o "cat >>$(printf '%q' "$E2E_DIR/pane.out")"
}
bells() { tr -cd '\a' <"$E2E_DIR/pane.out" | wc -c; }
play() {
    local n=$1
    e2e_keys p
    e2e_wait_text "ready $n" || e2e_fail "the tones did not end"
}
# Ends the demo with q, and waits until all it wrote is in pane.out: a mark
# typed after the end comes back as the restored terminal's echo, behind it.
quit() {
    e2e_keys q
    local rc
    rc=$(e2e_wait_exit) || e2e_fail "tone_demo did not end"
    [ "$rc" = 0 ] || e2e_fail "tone_demo ended with $rc"
    e2e_type "end of output"
    e2e_eventually grep -qF "end of output" "$E2E_DIR/pane.out" || e2e_fail "the pane's output did not come through"
}

# expect_tone LINE HZ MS: the tone line has that frequency within 2 % and
# that length within 20 ms.
expect_tone() {
    awk -v hz="$2" -v ms="$3" '{ exit !($3 > hz * 0.98 && $3 < hz * 1.02 && $2 > ms - 20 && $2 < ms + 20) }' <<<"$1" ||
        e2e_fail "expected $2 Hz for $3 ms, heard: $1"
}
silent() {
    [ -z "$(tones)" ] || e2e_fail "$1: heard $(tones | tr '\n' ';')"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Automatic in a local session: the warning beep and the second tone are heard.
demo --
rec_start
play 1
quit
rec_stop
heard=$(tones)
# What the demo really played (200, 500 and 150 ms, or longer on a busy
# machine): the tones heard are measured against that.
read -r first from_first second < <(e2e_screen | sed -n 's/^played //p')
echo "automatic: $(tr '\n' ';' <<<"$heard") played $first $from_first $second"
[ "$(wc -l <<<"$heard")" = 2 ] || e2e_fail "expected two tones, heard: $heard"
expect_tone "$(sed -n 1p <<<"$heard")" 220 "$first"
expect_tone "$(sed -n 2p <<<"$heard")" 660 "$second"
awk -v d="$from_first" '{ s[NR] = $1 } END { exit !(s[2] - s[1] > d - 20 && s[2] - s[1] < d + 20) }' <<<"$heard" ||
    e2e_fail "the second tone did not start $from_first ms after the first: $heard"
[ "$(bells)" = 0 ] || e2e_fail "tones rang the bell $(bells) times"

# The bell stands in: asked for, in a remote session, and where no server
# answers. Each tone rings it once; nothing reaches the server.
for setting in VOK_SOUND=bell SSH_CONNECTION="10.0.0.2 50022 10.0.0.1 22" SSH_TTY=/dev/pts/9 \
    PULSE_SERVER=unix:$PA/none; do
    demo "$setting" --
    rec_start
    play 1
    e2e_keys b
    e2e_wait_text "ready 2" || e2e_fail "$setting: no BEL written"
    quit
    rec_stop
    silent "$setting"
    [ "$(bells)" = 3 ] || e2e_fail "$setting: $(bells) bells for two tones and a BEL"
done

# off: no tone and no bell, not even for a written BEL; the option wins over
# VOK_SOUND either way, and a tone asked for sounds in a remote session too.
demo VOK_SOUND=tone -- --sound off
rec_start
play 1
e2e_keys b
e2e_wait_text "ready 2" || e2e_fail "off: no BEL written"
quit
rec_stop
silent "off"
[ "$(bells)" = 0 ] || e2e_fail "off rang $(bells) bells"

demo VOK_SOUND=off SSH_TTY=/dev/pts/9 -- --sound tone
rec_start
play 1
quit
rec_stop
[ "$(tones | wc -l)" = 2 ] || e2e_fail "--sound tone in a remote session: heard $(tones | tr '\n' ';')"
[ "$(bells)" = 0 ] || e2e_fail "--sound tone rang the bell"

# A tone still on when the program ends, by its own end, Ctrl-C, a signal it
# catches or one it cannot: the tone stops with it (within the player's lead and the
# server's latency), and nothing follows.
# Starts the demo with a 440 Hz tone held and recorded; sets pid and on.
start_held_tone() {
    demo --
    rec_start
    pid=$(e2e_program_pid)
    e2e_keys h
    e2e_wait_text "ready 1" || e2e_fail "no held tone"
    on=$(now_ms)
}
for end in q C-c TERM KILL; do
    start_held_tone
    e2e_eventually hearing 1 300 || e2e_fail "$end: the held tone is not heard"
    off=$(now_ms)
    case $end in
    q) quit ;;
    C-c) e2e_keys C-c ;;
    *) kill -"$end" "$pid" ;;
    esac
    e2e_wait_exit >/dev/null || e2e_fail "tone_demo did not end by $end"
    rec_stop
    heard=$(tones)
    echo "ended by $end with a tone on: $(tr '\n' ';' <<<"$heard")"
    [ "$(wc -l <<<"$heard")" = 1 ] || e2e_fail "$end: expected one tone, heard: $heard"
    awk -v most=$((off - on + 150)) '{ exit !($3 > 431 && $3 < 449 && $2 > 150 && $2 < most) }' <<<"$heard" ||
        e2e_fail "$end: the 440 Hz tone went on after the end: $heard"
done
# Stopped (SIGSTOP, as Ctrl-Z stops it after handing the terminal back), the
# program falls silent; continued, its tone sounds again until it ends.
start_held_tone
e2e_eventually hearing 1 300 || e2e_fail "stopped: the held tone is not heard"
stop=$(now_ms)
kill -STOP "$pid"
e2e_eventually silent_after_one 1000 || e2e_fail "the tone went on while the program was stopped: $(tones | tr '\n' ';')"
kill -CONT "$pid"
e2e_eventually hearing 2 100 || e2e_fail "the tone did not come back after a second: $(tones | tr '\n' ';')"
quit
rec_stop
heard=$(tones)
echo "stopped for a second with a tone on: $(tr '\n' ';' <<<"$heard")"
[ "$(wc -l <<<"$heard")" = 2 ] || e2e_fail "stopped and continued: expected two tones, heard: $heard"
awk -v most=$((stop - on + 150)) 'NR == 1 { exit !($2 < most) }' <<<"$heard" ||
    e2e_fail "the tone went on while the program was stopped: $heard"
awk 'NR == 1 { end = $1 + $2 } NR == 2 { exit !($1 - end > 800 && $3 > 431 && $3 < 449) }' <<<"$heard" ||
    e2e_fail "the tone did not come back after a second: $heard"

pactl list sink-inputs | grep -q 'application.name = "tone_demo"' && e2e_fail "a stream outlived its program"
exit 0
