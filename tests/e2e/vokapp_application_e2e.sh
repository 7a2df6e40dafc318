# vokapp on a real terminal: a complete application typed as a person would,
# once waiting for every screen and once typed ahead in one burst, both giving
# the same report byte for byte; Ctrl-C in the middle of a form; a report that
# cannot be created; a report cut short by the file size limit, which leaves
# the earlier one whole. No run leaves any other file behind.
# Usage: bash vokapp_application_e2e.sh [BIN_DIR [SOURCE_DIR]]
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=${2:-$(cd "$HERE/../.." && pwd)}
BIN=${1:-$SRC/build/bin}
source "$SRC/tests/e2e/lib.sh"
e2e_init vokapp
APP="$BIN/vokapp"
EXPECTED="$SRC/tests/vokapp/fixtures/e2e_coder.app"
[ -x "$APP" ] || e2e_fail "no program at $APP"

# In slow mode each screen is awaited before its keys; in fast mode nothing is.
SLOW=1
screen() { [ "$SLOW" = 1 ] || return 0; e2e_wait_text "$1" || e2e_fail "no screen showing '$1'"; }
field() { e2e_type "$1"; e2e_keys Enter; }

type_application() {
    screen "ANSi Artist"
    e2e_keys Down Down Up Down Down Enter # the highlight ends on Coder
    screen "Personal Information"
    e2e_type 'Zoë Nulx'; e2e_keys BSpace; field 'l'
    field 'zn'
    field 'Zoë Lemaître'
    field 'Trois-Rivières'
    field 'Québec'
    field '021575'
    field '8195550147'
    e2e_type '81955'; e2e_keys Enter # a number cut short
    e2e_type 'y'
    field 'Ça Va Crew'
    field ''
    field 'Bit Brigade'
    e2e_type 'x'; e2e_type 'n' # a wrong key beeps, then lower-case n
    field '486DX4-100'
    field 'Zoom 28.8'
    screen "VOK Coder Application Information"
    field 'Since 1989'
    field 'C, Pascal, assembler'
    field 'Loaders'
    field 'Music'
    field 'A tracker'
    e2e_type 'y'
    e2e_type 'n'
    field 'Fire, plasma'
    screen "Why Do You Want to Join VOK?"
    field 'Je veux coder avec les meilleurs.'
    field ''
    e2e_type 'Merci!!'; e2e_keys BSpace; field ''
    for _ in 1 2 3 4 5 6; do field ''; done
    screen "Thank you for filling out"
    e2e_type 'y'
    screen "This application produces a file"
    e2e_keys Space
}

for SLOW in 1 0; do
    work="$E2E_DIR/work$SLOW"
    mkdir -p "$work"
    E2E_CWD="$work" e2e_start 80 25 "$APP"
    if [ "$SLOW" = 0 ]; then e2e_wait_text "ANSi Artist" || e2e_fail "no title"; fi
    type_application
    rc=$(e2e_wait_exit 20) || e2e_fail "the program did not end (slow=$SLOW)"
    [ "$rc" = 0 ] || e2e_fail "exit code $rc (slow=$SLOW)"
    e2e_wait_text "Programmed by:" || e2e_fail "no exit picture (slow=$SLOW)"
    e2e_stty_same || e2e_fail "terminal settings differ after the end (slow=$SLOW)"
    [ "$(ls -A "$work")" = "zn-vok.app" ] || e2e_fail "files written: $(ls -A "$work") (slow=$SLOW)"
    if ! cmp "$work/zn-vok.app" "$EXPECTED"; then
        cp "$work/zn-vok.app" "${TMPDIR:-/tmp}/vokapp-e2e-actual.app"
        e2e_fail "report differs from $EXPECTED; written to ${TMPDIR:-/tmp}/vokapp-e2e-actual.app (slow=$SLOW)"
    fi
done

# Starts the generator in $work and chooses the first role with Enter.
start_at_personal_form() {
    E2E_CWD="$work" e2e_start 80 25 "$APP"
    e2e_wait_text "ANSi Artist" || e2e_fail "no title"
    e2e_keys Enter
    e2e_wait_text "Personal Information" || e2e_fail "no personal form"
}

# Ctrl-C in the middle of a form: exit code 255, no report, terminal restored.
work="$E2E_DIR/break"
mkdir -p "$work"
start_at_personal_form
field 'Half Way'
field 'HW'
e2e_type 'Ann'
form=$(e2e_screen)
e2e_keys C-c
rc=$(e2e_wait_exit) || e2e_fail "Ctrl-C did not end the program"
# The form fills 24 rows: the shell's cursor goes on the blank 25th and the form stays where it was.
[ "$(e2e_screen | head -3)" = "$(head -3 <<<"$form")" ] || e2e_fail "the form moved after Ctrl-C"
[ "$(e2e_tmux display-message -p -t main '#{cursor_x} #{cursor_y}')" = "0 24" ] ||
    e2e_fail "cursor after Ctrl-C is not on the row under the form"
[ "$rc" = 255 ] || e2e_fail "Ctrl-C exit code $rc"
[ -z "$(ls -A "$work")" ] || e2e_fail "files left after Ctrl-C: $(ls -A "$work")"
e2e_stty_same || e2e_fail "terminal settings differ after Ctrl-C"

# From the personal form on: an application of the first role with alias $1
# and every other answer empty, confirmed.
apply_as() {
    field ''
    field "$1"
    for _ in 1 2 3 4 5 6; do field ''; done
    e2e_type 'nn'
    field ''; field ''
    for _ in 1 2 3 4 5 6 7 8; do field ''; done
    for _ in 1 2 3 4 5 6 7 8 9; do field ''; done
    e2e_wait_text "Thank you for filling out" || e2e_fail "no closing question"
    e2e_type 'Y'
    e2e_keys Space
}

# A directory in the way of the report: the run-time error line on standard
# output, its code (5, access denied) as the exit code; once with standard
# output redirected to a file, once on the terminal below the closing text.
blocked_run() {
    work="$E2E_DIR/blocked$1"
    mkdir -p "$work/BD-vok.app"
    start_at_personal_form
    apply_as 'BD'
    rc=$(e2e_wait_exit) || e2e_fail "the program did not end after the failed create"
    [ "$rc" = 5 ] || e2e_fail "exit code $rc after a failed create"
    [ -d "$work/BD-vok.app" ] && [ -z "$(ls -A "$work/BD-vok.app")" ] || e2e_fail "the directory in the way changed"
    [ "$(ls -A "$work")" = "BD-vok.app" ] || e2e_fail "files left after the failed create: $(ls -A "$work")"
    e2e_screen | grep -qF "This application produces a file" || e2e_fail "the closing text did not stay on screen"
    e2e_stty_same || e2e_fail "terminal settings differ after the run-time error"
}

E2E_STDOUT="$E2E_DIR/blocked.out" blocked_run 1
grep -qE $'^Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r$' "$E2E_DIR/blocked.out" ||
    e2e_fail "no run-time error line: $(od -c "$E2E_DIR/blocked.out" | head)"
[ "$(wc -c <"$E2E_DIR/blocked.out")" = 33 ] ||
    e2e_fail "standard output holds more than the error line: $(od -c "$E2E_DIR/blocked.out")"

blocked_run 2
# Written on row 12, under the closing text; the rows below are blank, so the
# cursor goes to the next one and nothing moves. Once the terminal is back,
# standard error names the report and the cause there.
e2e_screen | sed -n 12p | grep -qE '^Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\.$' ||
    e2e_fail "no run-time error line under the closing text"
e2e_screen | sed -n 13p | grep -qxF "vokapp: cannot write BD-vok.app: Is a directory" ||
    e2e_fail "no line naming the report and the cause under the error line"
e2e_screen | head -1 | grep -qF "Thank you for filling out" || e2e_fail "the closing text moved up"
[ "$(e2e_tmux display-message -p -t main '#{cursor_x} #{cursor_y}')" = "0 13" ] ||
    e2e_fail "cursor after the run-time error is not under the line naming the report"

# A file size limit of 1 KiB, a third of a report, with an earlier report of
# the same alias in the folder: the write fails part way with code 101 (disk
# write error), and the earlier report is still there byte for byte, alone.
work="$E2E_DIR/limited"
mkdir -p "$work"
cp "$EXPECTED" "$work/FS-vok.app"
E2E_CWD="$work" E2E_STDOUT="$E2E_DIR/limited.out" e2e_start 80 25 bash -c 'ulimit -f 1 && exec "$0"' "$APP"
e2e_wait_text "ANSi Artist" || e2e_fail "no title"
e2e_keys Enter
e2e_wait_text "Personal Information" || e2e_fail "no personal form"
apply_as 'FS'
rc=$(e2e_wait_exit) || e2e_fail "the program did not end after the failed write"
[ "$rc" = 101 ] || e2e_fail "exit code $rc after a write past the size limit"
grep -qE $'^Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r$' "$E2E_DIR/limited.out" ||
    e2e_fail "no run-time error line: $(od -c "$E2E_DIR/limited.out" | head)"
cmp -s "$work/FS-vok.app" "$EXPECTED" || e2e_fail "the earlier report changed"
[ "$(ls -A "$work")" = "FS-vok.app" ] || e2e_fail "files left after the failed write: $(ls -A "$work")"
e2e_stty_same || e2e_fail "terminal settings differ after the failed write"
echo "vokapp e2e: ok"
