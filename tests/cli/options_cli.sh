#!/usr/bin/env bash
# Every option of both programs, run in a new session with no controlling
# terminal and standard input closed: the exit code, which stream gets the
# text and what it says. A program that tried the terminal would fail with
# "cannot open the terminal"; the first case shows that it would be seen.
set -u
BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vok-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/art" "$work/locked"
cp "$SRC/samples/NIGHTJAR.VOK" "$work/art/"
chmod 000 "$work/locked"
cd "$work" || exit 1

failures=0
# check EXIT STREAM PATTERN PROGRAM ARGS...: STREAM (out or err) must match the
# extended regular expression PATTERN, the other stream must be empty, and
# neither may hold an escape byte.
check() {
    local want_rc=$1 stream=$2 pattern=$3
    shift 3
    setsid -w env -u COLORTERM -u VOK_COLORS -u VOK_SOUND TERM=xterm-256color "$@" <&- >"$work/out" 2>"$work/err"
    local rc=$? other=err problem=""
    [ "$stream" = err ] && other=out
    [ "$rc" = "$want_rc" ] || problem="exit code $rc, not $want_rc"
    grep -Eq -- "$pattern" "$work/$stream" || problem+=" standard $stream does not match /$pattern/"
    [ -s "$work/$other" ] && problem+=" standard $other is not empty"
    grep -q $'\e' "$work/out" "$work/err" && problem+=" escape sequences written"
    if [ "$stream" != err ] || [ "$want_rc" != 1 ] || [[ "$pattern" != *"cannot open the terminal"* ]]; then
        grep -q 'cannot open the terminal' "$work/err" && problem+=" the terminal was tried"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: ${*#"$BIN/"}:$problem"
        sed 's/^/    out: /' "$work/out"
        sed 's/^/    err: /' "$work/err"
        failures=$((failures + 1))
    fi
}

try="Try 'vokview --help'\.$"

check 1 err "^vokapp: cannot open the terminal: No such device or address$" "$BIN/vokapp"
check 1 err "^vokview: cannot open the terminal: No such device or address$" "$BIN/vokview"
check 1 err "^vokview: cannot open the terminal: " "$BIN/vokview" art
check 1 err "^vokview: cannot open the terminal: " "$BIN/vokview" art/NIGHTJAR.VOK

check 0 out "^Usage: vokapp \[--sound=WHERE\]$" "$BIN/vokapp" --help
check 0 out "^vokapp \(vok\) [0-9]+\.[0-9]+" "$BIN/vokapp" --version
check 0 out "^Usage: vokapp" "$BIN/vokapp" --he
check 0 out "^vokapp \(vok\)" "$BIN/vokapp" --version --help
check 2 err "^vokapp: unknown option '--x'$" "$BIN/vokapp" --x
check 2 err "^Usage: vokapp" "$BIN/vokapp" -h
check 2 err "^vokapp: extra operand 'form'$" "$BIN/vokapp" form
check 2 err "^vokapp: option '--help' takes no value$" "$BIN/vokapp" --help=yes
check 2 err "^vokapp: invalid sound 'loud' \(tone, bell or off\)$" "$BIN/vokapp" --sound=loud
check 0 out "^vokapp \(vok\)" "$BIN/vokapp" --sound off --version
check 1 err "^vokapp: cannot open the terminal: " "$BIN/vokapp" --sound=bell

check 0 out "^Usage: vokview \[OPTION\]\.\.\. \[DIR \| FILE\]$" "$BIN/vokview" --help
check 0 out "^vokview \(vok\) [0-9]+\.[0-9]+" "$BIN/vokview" --version
check 0 out "^Usage: vokview" "$BIN/vokview" --tall --help nowhere
check 2 err "^vokview: unknown option '--x'$" "$BIN/vokview" --x
check 2 err "$try" "$BIN/vokview" --x
check 2 err "^vokview: unknown option '-q'$" "$BIN/vokview" -5q
check 2 err "^vokview: option '--baud' needs a value$" "$BIN/vokview" --baud
check 2 err "^vokview: invalid speed '0'" "$BIN/vokview" --baud=0
check 2 err "^vokview: invalid speed '9600bps'" "$BIN/vokview" --baud 9600bps
check 2 err "^vokview: invalid speed '99999999999'" "$BIN/vokview" --baud 99999999999
check 2 err "^vokview: invalid colour depth '8'" "$BIN/vokview" --colors=8
check 2 err "^vokview: option '--colors' needs a value$" "$BIN/vokview" --colors
check 2 err "^vokview: --print needs at least one FILE$" "$BIN/vokview" --print
check 2 err "^vokview: invalid sound 'beep' \(tone, bell or off\)$" "$BIN/vokview" --sound beep
check 2 err "^vokview: option '--sound' needs a value$" "$BIN/vokview" --sound
check 1 err "^vokview: cannot open the terminal: " "$BIN/vokview" --sound=off art
check 2 err "^vokview: extra operand 'art'$" "$BIN/vokview" art/NIGHTJAR.VOK art
check 1 err "^vokview: cannot open 'missing\.ans': No such file or directory$" "$BIN/vokview" missing.ans
check 1 err "^vokview: cannot open 'gone/': No such file or directory$" "$BIN/vokview" gone/
check 1 err "^vokview: cannot open 'art/NIGHTJAR\.VOK/': Not a directory$" "$BIN/vokview" art/NIGHTJAR.VOK/

# --print needs no terminal: art on standard output in the colours asked for,
# ending in a reset; a file that cannot be read is told and the others printed.
# print_check EXIT STDOUT_PATTERN STDERR_PATTERN ARGS...: '' for an empty stream.
print_check() {
    local want_rc=$1 out_pattern=$2 err_pattern=$3
    shift 3
    setsid -w env -u TERM -u COLORTERM -u VOK_COLORS "$BIN/vokview" "$@" <"${PRINT_STDIN:-/dev/null}" >"$work/out" 2>"$work/err"
    local rc=$? problem=""
    [ "$rc" = "$want_rc" ] || problem="exit code $rc, not $want_rc"
    if [ -n "$out_pattern" ]; then
        grep -Eq -- "$out_pattern" "$work/out" || problem+=" standard output does not match /$out_pattern/"
        [ "$(tail -c 5 "$work/out")" = $'\e[0m' ] || problem+=" the output does not end in a colour reset"
        [ -n "${NOT_PATTERN:-}" ] && grep -Eq -- "$NOT_PATTERN" "$work/out" && problem+=" standard output matches /$NOT_PATTERN/"
    else
        [ -s "$work/out" ] && problem+=" standard output is not empty"
    fi
    if [ -n "$err_pattern" ]; then
        grep -Eq -- "$err_pattern" "$work/err" || problem+=" standard error does not match /$err_pattern/"
    else
        [ -s "$work/err" ] && problem+=" standard error is not empty"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: vokview $*:$problem"
        sed 's/^/    err: /' "$work/err"
        failures=$((failures + 1))
    fi
}
print_check 0 $'\e\\[38;2;' '' --print art/NIGHTJAR.VOK
print_check 0 $'\e\\[38;5;' '' -p --colors=256 art/NIGHTJAR.VOK
NOT_PATTERN='[34]8;' print_check 0 $'\e\\[([0-9]+;)*(3|4|9|10)[0-7](;|m)' '' art/NIGHTJAR.VOK --colors 16 --print
print_check 1 'NIGHTJAR|Roost|█' "^vokview: cannot read 'missing\.ans': No such file or directory$" -p missing.ans art/NIGHTJAR.VOK
print_check 1 '' "^vokview: cannot read 'art': Is a directory$" -p art
PRINT_STDIN=art/NIGHTJAR.VOK print_check 0 $'\e\\[38;2;' '' -p -
# Art taller than the display's scrollback is printed whole, its top row first.
seq 1 12000 | sed 's/$/\r/' >"$work/tall.ans"
setsid -w env -u TERM "$BIN/vokview" -p "$work/tall.ans" </dev/null >"$work/out" 2>&1
sed 's/\x1b\[[0-9;]*m//g; s/ *$//' "$work/out" >"$work/plain"
if [ "$(wc -l <"$work/plain")" != 12000 ] || [ "$(head -n 1 "$work/plain")" != 1 ] || [ "$(tail -n 1 "$work/plain")" != 12000 ]; then
    echo "FAIL: vokview --print of 12000 lines gives $(wc -l <"$work/plain") lines from '$(head -n 1 "$work/plain")'"
    failures=$((failures + 1))
fi
# Without --colors the environment decides (VOK_COLORS first); with nothing
# said of a terminal, 24-bit.
setsid -w env -i "$BIN/vokview" -p art/NIGHTJAR.VOK </dev/null >"$work/out" 2>&1
grep -q $'\e\\[38;2;' "$work/out" || { echo "FAIL: with no TERM, --print is not in 24-bit colour"; failures=$((failures + 1)); }
setsid -w env -i TERM=xterm-256color "$BIN/vokview" -p art/NIGHTJAR.VOK </dev/null >"$work/out" 2>&1
grep -q $'\e\\[38;5;' "$work/out" || { echo "FAIL: TERM=xterm-256color, --print is not in 256 colours"; failures=$((failures + 1)); }
setsid -w env -i TERM=xterm-256color VOK_COLORS=16 "$BIN/vokview" -p art/NIGHTJAR.VOK </dev/null >"$work/out" 2>&1
grep -q $'\e\\[[34]8;' "$work/out" && { echo "FAIL: VOK_COLORS=16, --print is not in 16 colours"; failures=$((failures + 1)); }
setsid -w env -i VOK_COLORS=265 "$BIN/vokview" -p art/NIGHTJAR.VOK </dev/null >"$work/out" 2>"$work/err"
rc=$?
if [ "$rc" != 0 ] || ! grep -q $'\e\\[38;2;' "$work/out" || ! grep -q '^vokview: VOK_COLORS=265 is not one of' "$work/err"; then
    echo "FAIL: a wrong VOK_COLORS is told and --print goes on in 24-bit (exit code $rc)"
    failures=$((failures + 1))
fi

# A folder without permission is refused only when permissions apply to us.
if [ "$(id -u)" != 0 ]; then
    check 1 err "^vokview: cannot open 'locked': Permission denied$" "$BIN/vokview" locked
fi

# Writing the answer into a full device is an error, not a silent success.
setsid -w "$BIN/vokview" --help <&- >/dev/full 2>"$work/err"
rc=$?
if [ "$rc" != 1 ] || ! grep -q '^vokview: write error: No space left on device$' "$work/err"; then
    echo "FAIL: vokview --help >/dev/full: exit code $rc, $(cat "$work/err")"
    failures=$((failures + 1))
fi

[ "$failures" = 0 ] || exit 1
echo "all option cases passed"
