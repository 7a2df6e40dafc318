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
# True when FILE holds a control byte other than a line end or a tab.
has_control() {
    LC_ALL=C tr -d '\n\t' <"$1" | LC_ALL=C grep -q '[[:cntrl:]]'
}

# check EXIT STREAM PATTERN PROGRAM ARGS...: STREAM (out or err) must match the
# extended regular expression PATTERN (a fixed string with MATCH=-F), the
# other stream must be empty, and neither may hold a control byte. TERM is
# xterm-256color unless CHECK_TERM says otherwise.
check() {
    local want_rc=$1 stream=$2 pattern=$3
    shift 3
    setsid -w env -u COLORTERM -u VOK_COLORS -u VOK_SOUND TERM="${CHECK_TERM:-xterm-256color}" "$@" <&- >"$work/out" 2>"$work/err"
    local rc=$? other=err problem=""
    [ "$stream" = err ] && other=out
    [ "$rc" = "$want_rc" ] || problem="exit code $rc, not $want_rc"
    grep "${MATCH:--E}" -q -- "$pattern" "$work/$stream" || problem+=" standard $stream does not match /$pattern/"
    [ -s "$work/$other" ] && problem+=" standard $other is not empty"
    has_control "$work/out" || has_control "$work/err" && problem+=" control bytes written"
    if [ "$stream" != err ] || [ "$want_rc" != 1 ] || [[ "$pattern" != *"cannot open the terminal"* ]]; then
        grep -q 'cannot open the terminal' "$work/err" && problem+=" the terminal was tried"
    fi
    if [ -n "$problem" ]; then
        local shown
        printf -v shown '%q ' "${@#"$BIN/"}"
        echo "FAIL: $shown:$problem"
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
check 0 out "^Exit status: 0 when the report is written; 1 when the terminal does not$" "$BIN/vokapp" --help
check 0 out "^Usage: vokapp" "$BIN/vokapp" -h
check 0 out "^vokapp \(vok\)" "$BIN/vokapp" -V
check 0 out "^vokapp \(vok\)" "$BIN/vokapp" --version --help
check 2 err "^vokapp: unknown option '--x'$" "$BIN/vokapp" --x
check 2 err "^Try 'vokapp --help'\.$" "$BIN/vokapp" --x
check 2 err "^vokapp: unknown option '-q'$" "$BIN/vokapp" -q
check 2 err "^vokapp: extra operand 'form'$" "$BIN/vokapp" form
check 2 err "^vokapp: option '--help' takes no value$" "$BIN/vokapp" --help=yes
check 2 err "^vokapp: invalid sound 'loud' \(tone, bell or off\)$" "$BIN/vokapp" --sound=loud
check 0 out "^vokapp \(vok\)" "$BIN/vokapp" --sound off --version
check 1 err "^vokapp: cannot open the terminal: " "$BIN/vokapp" --sound=bell

check 0 out "^Usage: vokview \[OPTION\]\.\.\. \[DIR \| FILE\.\.\.\]$" "$BIN/vokview" --help
check 0 out "^vokview \(vok\) [0-9]+\.[0-9]+" "$BIN/vokview" --version
check 0 out "^Usage: vokview" "$BIN/vokview" -h
check 0 out "^vokview \(vok\)" "$BIN/vokview" -V
check 0 out "^  -m, --mask=PATTERN .*default:$" "$BIN/vokview" --help
check 0 out "^ +\*\.VOK, else every art file; the D key changes it" "$BIN/vokview" --help
check 0 out "^  /          search names, titles, authors and groups as you type$" "$BIN/vokview" --help
check 0 out "^  F1, \?      these keys$" "$BIN/vokview" --help
check 0 out "^Exit status: 0 when all went well; 1 when a file could not be shown, printed$" "$BIN/vokview" --help
check 0 out "^Usage: vokview" "$BIN/vokview" --tall --help nowhere
check 2 err "^vokview: unknown option '--x'$" "$BIN/vokview" --x
check 2 err "$try" "$BIN/vokview" --x
check 2 err "^vokview: unknown option '-q'$" "$BIN/vokview" -5q
check 2 err "^vokview: option '--baud' needs a value$" "$BIN/vokview" --baud
check 2 err "^vokview: invalid speed '0' \(bits per second, a whole number from 1 to 1000000000\)$" "$BIN/vokview" --baud=0
check 2 err "^vokview: invalid speed '9600bps'" "$BIN/vokview" --baud 9600bps
check 2 err "^vokview: invalid speed '99999999999'" "$BIN/vokview" --baud 99999999999
check 2 err "^vokview: invalid colour depth '8'" "$BIN/vokview" --colors=8
check 2 err "^vokview: option '--colors' needs a value$" "$BIN/vokview" --colors
check 2 err "^vokview: --print needs at least one FILE$" "$BIN/vokview" --print
check 2 err "^vokview: invalid layout 'xterm' \(dos or modern\)$" "$BIN/vokview" --layout=xterm
check 2 err "^vokview: invalid character set 'koi8-r' \(cp437, cp737, .*, latin1, utf8\)$" "$BIN/vokview" --charset=koi8-r
check 2 err "^vokview: invalid letter spacing '10' \(8 or 9\)$" "$BIN/vokview" --png=x.png --letter-spacing=10 art
check 2 err "^vokview: invalid aspect 'wide' \(dos or square\)$" "$BIN/vokview" --png=x.png --aspect=wide art
check 2 err "^vokview: --letter-spacing and --aspect go with --png$" "$BIN/vokview" --aspect=dos art
check 2 err "^vokview: --png needs a FILE or a FOLDER$" "$BIN/vokview" --png=x.png
check 2 err "^vokview: --png and --print cannot go together$" "$BIN/vokview" --png=x.png --print art/NIGHTJAR.VOK
check 2 err "^vokview: --png 'x.png' is no folder, so it takes one FILE$" "$BIN/vokview" --png x.png art/NIGHTJAR.VOK art/NIGHTJAR.VOK
check 2 err "^vokview: --png 'x.png' is no folder, so it takes one FILE$" "$BIN/vokview" --png x.png art
check 2 err "^vokview: invalid sound 'beep' \(tone, bell or off\)$" "$BIN/vokview" --sound beep
check 2 err "^vokview: option '--sound' needs a value$" "$BIN/vokview" --sound
check 1 err "^vokview: cannot open the terminal: " "$BIN/vokview" --sound=off art
check 1 err "^vokview: cannot open the terminal: " "$BIN/vokview" -m '*.ans' art
check 1 err "^vokview: cannot open the terminal: " "$BIN/vokview" --mask=ART/A.ANS
check 1 err "^vokview: cannot open the terminal: " "$BIN/vokview" --mask=
check 2 err "^vokview: invalid mask '123456789\.ABC' \(at most 12 characters\)$" "$BIN/vokview" --mask 123456789.ABC
check 2 err "^vokview: option '--mask' needs a value$" "$BIN/vokview" --mask
check 1 err "^vokview: cannot open missing\.ans: No such file or directory$" "$BIN/vokview" missing.ans
check 1 err "^vokview: cannot open gone/: No such file or directory$" "$BIN/vokview" gone/
check 1 err "^vokview: cannot open art/NIGHTJAR\.VOK/: Not a directory$" "$BIN/vokview" art/NIGHTJAR.VOK/
# Devices and FIFOs are read as files are; what cannot be opened is refused before the terminal.
mkfifo "$work/fifo"
check 1 err "^vokview: cannot open the terminal: " "$BIN/vokview" /dev/null
check 1 err "^vokview: cannot open the terminal: " "$BIN/vokview" fifo
if command -v python3 >/dev/null; then
    python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/socket"
    check 1 err "^vokview: cannot open socket: No such device or address$" "$BIN/vokview" socket
fi

# Several files: each that cannot be opened is told (the rest would be shown),
# and with none left the terminal is not touched.
check 1 err "^vokview: cannot open b\.ans: No such file or directory$" "$BIN/vokview" a.ans b.ans
check 1 err "^vokview: cannot open a\.ans: No such file or directory$" "$BIN/vokview" a.ans b.ans
check 1 err "^vokview: cannot open art: Is a directory$" "$BIN/vokview" art art
setsid -w env TERM=xterm-256color "$BIN/vokview" missing.ans art/NIGHTJAR.VOK art <&- >"$work/out" 2>"$work/err"
rc=$?
if [ "$rc" != 1 ] || [ "$(sed -n 1p "$work/err")" != "vokview: cannot open the terminal: No such device or address" ] ||
    [ "$(sed -n 2p "$work/err")" != "vokview: cannot open missing.ans: No such file or directory" ] ||
    [ "$(sed -n 3p "$work/err")" != "vokview: cannot open art: Is a directory" ]; then
    echo "FAIL: vokview missing.ans art/NIGHTJAR.VOK art: exit code $rc, $(cat "$work/err")"
    failures=$((failures + 1))
fi

# A name or value echoed in a message is quoted; its control bytes are shown
# as escapes and never reach the terminal.
mkdir "$work/pack"
mkdir "$work/pack/"$'crew\e[2J'
MATCH=-F check 1 err "vokview: cannot read \$'a\\033]2;PWNED\\ab.ans': No such file or directory" "$BIN/vokview" --print $'a\e]2;PWNED\ab.ans'
MATCH=-F check 1 err "vokview: cannot read \$'pack/crew\\033[2J': Is a directory" "$BIN/vokview" --print pack/*
MATCH=-F check 1 err "vokview: cannot open \$'\\033]52;c;RklMRU5BTUU=\\a': No such file or directory" "$BIN/vokview" $'\e]52;c;RklMRU5BTUU=\a'
MATCH=-F check 1 err "vokview: cannot open 'my art.ans': No such file or directory" "$BIN/vokview" 'my art.ans'
MATCH=-F check 2 err "vokview: unknown option \$'--\\033[2J'" "$BIN/vokview" $'--\e[2J'
MATCH=-F check 2 err "vokview: unknown option \$'-\\033'" "$BIN/vokview" -5$'\e'
MATCH=-F check 2 err "vokview: invalid colour depth \$'\\033[31m'" "$BIN/vokview" --colors=$'\e[31m'
MATCH=-F check 2 err "vokview: invalid speed \$'9600\\033[2J'" "$BIN/vokview" --baud $'9600\e[2J'
MATCH=-F check 2 err "vokview: invalid sound \$'\\a'" "$BIN/vokview" --sound=$'\a'
MATCH=-F check 2 err "vokview: invalid mask \$'\\033[2J\\033[2J\\033[2J\\033[2J'" "$BIN/vokview" -m $'\e[2J\e[2J\e[2J\e[2J'
MATCH=-F check 2 err "vokapp: invalid sound \$'\\033]2;x\\a'" "$BIN/vokapp" --sound=$'\e]2;x\a'
MATCH=-F check 2 err "vokapp: extra operand \$'\\033]2;x\\a'" "$BIN/vokapp" $'\e]2;x\a'
MATCH=-F check 2 err "vokapp: unknown option \$'--\\033c'" "$BIN/vokapp" $'--\ec'
MATCH=-F CHECK_TERM=$'vt\e]2;x\a' check 1 err "vokview: TERM=\$'vt\\033]2;x\\a' shows no colours" "$BIN/vokview" art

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
        local shown
        printf -v shown '%q ' "$@"
        echo "FAIL: vokview $shown:$problem"
        sed 's/^/    err: /' "$work/err"
        failures=$((failures + 1))
    fi
}
print_check 0 $'\e\\[38;2;' '' --print art/NIGHTJAR.VOK
print_check 0 $'\e\\[38;5;' '' -p --colors=256 art/NIGHTJAR.VOK
NOT_PATTERN='[34]8;' print_check 0 $'\e\\[([0-9]+;)*(3|4|9|10)[0-7](;|m)' '' art/NIGHTJAR.VOK --colors 16 --print
print_check 1 'NIGHTJAR|Roost|█' "^vokview: cannot read missing\.ans: No such file or directory$" -p missing.ans art/NIGHTJAR.VOK
print_check 1 '' "^vokview: cannot read art: Is a directory$" -p art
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
setsid -w env -i VOK_COLORS=$'\e]2;x\a' "$BIN/vokview" -p art/NIGHTJAR.VOK </dev/null >/dev/null 2>"$work/err"
if has_control "$work/err" || ! grep -qF "vokview: VOK_COLORS=\$'\\033]2;x\\a' is not one of" "$work/err"; then
    echo "FAIL: a VOK_COLORS with control bytes is not quoted: $(od -c "$work/err" | head -3)"
    failures=$((failures + 1))
fi

# A folder without permission is refused only when permissions apply to us.
if [ "$(id -u)" != 0 ]; then
    check 1 err "^vokview: cannot open locked: Permission denied$" "$BIN/vokview" locked
fi

# Writing the answer into a full device is an error, not a silent success.
setsid -w "$BIN/vokview" --help <&- >/dev/full 2>"$work/err"
rc=$?
if [ "$rc" != 1 ] || ! grep -q '^vokview: write error: No space left on device$' "$work/err"; then
    echo "FAIL: vokview --help >/dev/full: exit code $rc, $(cat "$work/err")"
    failures=$((failures + 1))
fi

# A file whose SAUCE record names no character art is refused, named by its
# kind, with nothing on standard output, shown alone or printed.
# not_art FILE DATATYPE: bytes, 0x1A and a record of DATATYPE.
not_art() {
    { printf 'PK\003\004 not text'; printf '\032SAUCE00'; head -c 83 /dev/zero | tr '\0' ' '
      printf '\000\000\000\000'; printf "\\$(printf '%03o' "$2")\\000"; head -c 32 /dev/zero; } >"$work/$1"
}
not_art picture.gif 2
not_art pack.zip 7
check 1 err "^vokview: cannot show picture\.gif: its SAUCE record says it is a bitmap image$" "$BIN/vokview" picture.gif
check 1 err "^vokview: cannot show pack\.zip: its SAUCE record says it is an archive$" "$BIN/vokview" pack.zip
check 1 err "^vokview: cannot open the terminal: " "$BIN/vokview" pack.zip art/NIGHTJAR.VOK
print_check 1 '' "^vokview: cannot print picture\.gif: its SAUCE record says it is a bitmap image$" --print picture.gif
print_check 1 'NIGHTJAR|Roost|█' "^vokview: cannot print pack\.zip: its SAUCE record says it is an archive$" -p pack.zip art/NIGHTJAR.VOK

# The layout by hand: an 80-cell line and CR LF take two rows as DOS laid them
# out, one as a modern terminal does. A control string left open at the end is
# told, and the art before it printed.
printf '%080d\r\nend\r\n' 0 >eighty.ans
print_check 0 'mend' '' --print --layout=modern eighty.ans
[ "$(wc -l <"$work/out")" = 2 ] || { echo "FAIL: --layout=modern: $(wc -l <"$work/out") lines, not 2"; failures=$((failures + 1)); }
print_check 0 'mend' '' --print --layout dos eighty.ans
[ "$(wc -l <"$work/out")" = 3 ] || { echo "FAIL: --layout=dos: $(wc -l <"$work/out") lines, not 3"; failures=$((failures + 1)); }
# The character set: UTF-8 text without a record is read as UTF-8, and a
# set chosen by hand is taken over what the bytes or a record say.
printf '\342\226\204\302\257 hi\r\n' >utf8.ans
NOT_PATTERN='Γ' print_check 0 '▄¯ hi' '' --print utf8.ans
print_check 0 'Γûä┬» hi' '' --print --charset=cp437 utf8.ans
printf '\257\351\r\n' >latin1.ans
print_check 0 '¯é' '' --print --charset=latin1 latin1.ans
print_check 0 '»Θ' '' --print latin1.ans
printf 'seen\r\n\033]8;;http://x.test/ unseen' >open-string.ans
NOT_PATTERN='unseen' print_check 0 'mseen' "^vokview: open-string\.ans: its last 24 bytes are inside a control string that never ends$" --print open-string.ans

# A picture that asks for more cells than are kept is printed up to the limit and told.
if command -v python3 >/dev/null; then
    python3 -c 'import sys; sys.stdout.buffer.write(b"XBIN\x1a\x00\x04\xff\xff\x10\x04" + b"\xffx\x1e" * 70000)' >huge.xb
    print_check 1 'x' "^vokview: huge\.xb: only its first 4194304 cells are printed$" --print huge.xb
fi

[ "$failures" = 0 ] || exit 1
echo "all option cases passed"
