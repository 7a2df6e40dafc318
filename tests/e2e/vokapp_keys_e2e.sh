# vokapp on a real terminal with keys that are not text: cursor, editing and
# function keys, Tab, Shift-Tab, an Alt key and a Ctrl key typed before, inside
# and after the text of every kind of field, and before each yes/no answer,
# leave the report as the text alone, byte for byte the golden report of the
# same answers; the empty alias names it noalias-vok.app. The title screen
# names the keys that leave. A report on a full disk ends with the run-time
# error and, once the terminal is back, a line naming the file and the cause.
# Usage: bash vokapp_keys_e2e.sh [BIN_DIR [SOURCE_DIR]]
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=${2:-$(cd "$HERE/../.." && pwd)}
BIN=${1:-$SRC/build/bin}
source "$SRC/tests/e2e/lib.sh"
e2e_init vokapp-keys
APP="$BIN/vokapp"
EXPECTED="$SRC/tests/vokapp/fixtures/ansi_artist.app"
[ -x "$APP" ] || e2e_fail "no program at $APP"
# The texts are cut into characters, not bytes.
export LC_ALL=C.UTF-8

# S-F6 is the extended key whose scan code is the code of "Y", M-y Alt and a
# letter; none of them may reach an answer.
STRAYS=(Left Right Up Down Home End PPage NPage IC DC F1 F5 F12 Tab BTab S-F6 M-y C-a)
strays() { e2e_keys "${STRAYS[@]}"; }

# TEXT typed with the stray keys before it, after its first character and at
# its end, then Enter.
field() {
    strays
    if [ -n "$1" ]; then
        e2e_type "${1:0:1}"
        strays
        [ ${#1} -gt 1 ] && e2e_type "${1:1}"
        strays
    fi
    e2e_keys Enter
}
answer() { strays; e2e_type "$1"; }
screen() { e2e_wait_text "$1" || e2e_fail "no screen showing '$1'"; }
pane_has_line() { e2e_screen | grep -qxF -- "$1"; }
row_shows() { e2e_screen | sed -n "$1p" | grep -qF -- "$2"; }

# The answers of the golden ANSi artist report, with the alias left empty
# (the report does not show it).
work="$E2E_DIR/keys"
mkdir -p "$work"
E2E_CWD="$work" e2e_start 80 25 "$APP"
screen "ANSi Artist"
e2e_eventually row_shows 20 "Enter: choose   Esc: none of these" ||
    e2e_fail "the title screen does not name Enter and Esc under the menu"
row_shows 21 "Ctrl-C: quit at any time" || e2e_fail "the title screen does not name Ctrl-C"
e2e_keys Enter
screen "Personal Information"
field 'Dark Lotus'
field ''
field 'Daniel Lortie'
field 'Montréal'
field 'Québec'
field '030776'
field '5145550123'
field '5145550188'
answer 'y'
field 'Ice Kings'
field 'Blocktronic'
field ''
answer 'n'
field '486DX2-66 8MB'
field 'USR Sportster 14.4'
screen "VOK ANSi Artist Application Information"
field 'Three years'
field 'Shading, logos'
field 'Cartoon figures'
field 'Shaded'
field '40'
field '12'
field 'Ice Kings logo'
field 'TheDraw, XBinEdit'
screen "Why Do You Want to Join VOK?"
field 'I have drawn ANSi since 1991 and want to'
field 'work with the best group on the scene.'
field ''
strays; e2e_type 'Thz'; e2e_keys BSpace; field 'anks for reading!'
for _ in 1 2 3 4; do field ''; done
field '-- DL'
screen "Thank you for filling out"
answer 'Y'
screen "This application produces a file"
e2e_keys F1 # a function key dismisses the text as one key
rc=$(e2e_wait_exit) || e2e_fail "the program did not end"
[ "$rc" = 0 ] || e2e_fail "exit code $rc"
[ "$(ls -A "$work")" = "noalias-vok.app" ] || e2e_fail "not one report named noalias-vok.app: $(ls -A "$work")"
cmp "$work/noalias-vok.app" "$EXPECTED" >&2 || e2e_fail "the report differs from the golden one"

# A full disk under the report's name: exit 101, the run-time error line, and
# the line of standard error under it once the terminal is back.
work="$E2E_DIR/full"
mkdir -p "$work"
ln -s /dev/full "$work/noalias-vok.app"
E2E_CWD="$work" e2e_start 80 25 "$APP"
screen "ANSi Artist"
e2e_keys Escape
screen "Personal Information"
for _ in 1 2 3 4 5 6 7 8; do e2e_keys Enter; done
e2e_type 'nn'
e2e_keys Enter Enter
screen "Why Do You Want to Join VOK?"
for _ in 1 2 3 4 5 6 7 8 9; do e2e_keys Enter; done
screen "Thank you for filling out"
e2e_type 'y'
screen "This application produces a file"
e2e_keys Space
rc=$(e2e_wait_exit) || e2e_fail "the program did not end after the failed write"
[ "$rc" = 101 ] || e2e_fail "exit code $rc after writing to a full disk"
e2e_eventually pane_has_line "vokapp: cannot write noalias-vok.app: No space left on device" ||
    e2e_fail "no line naming the report and the cause"
e2e_screen | grep -B1 -xF "vokapp: cannot write noalias-vok.app: No space left on device" | head -1 |
    grep -qE '^Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\.$' || e2e_fail "the line does not follow the run-time error"
[ "$(readlink "$work/noalias-vok.app")" = /dev/full ] && [ "$(ls -A "$work")" = "noalias-vok.app" ] ||
    e2e_fail "files changed or left after the failed write: $(ls -A "$work")"
e2e_stty_same || e2e_fail "terminal settings differ after the failed write"
echo "vokapp keys e2e: ok"
