# vokview showing files on a real terminal: with standard output redirected
# the file's lines arrive byte for byte; on the terminal the art is rendered
# in its colours, in 80x25 and in 80x50, whole when its lines are longer
# than a screen row or it has none, with iCE colours as bright backgrounds,
# the rows scrolled off can be looked at again, and the main screen comes back.
# Usage: bash vokview_display_e2e.sh BIN_DIR SOURCE_DIR
set -u
BIN=$1
SRC=$2
source "$SRC/tests/e2e/lib.sh"
e2e_init vokview-display
ART="$E2E_DIR/art"
mkdir -p "$ART"
cp "$SRC"/samples/*.VOK "$ART/"
for f in 20fobmain.ans wa-suede-vans.ans InkDropper.ans fil-girauds.ans; do
    cp "$SRC/tests/fixtures/test-art/$f" "$ART/"
done

first_listed() { e2e_screen | sed -n 9p | grep -qF -- "│ ${1:0:12}"; }
colours_show() { e2e_screen_colour | grep -qF -- "$1"; }

# Lists only the entry MASK matches, so it is the selected one; SHOWN is its
# name as the list shows it (a longer name cut before its extension).
select_entry() {
    e2e_keys d
    e2e_type "$1"
    e2e_keys Enter
    e2e_wait_text "Mask: $1" || e2e_fail "mask $1 not taken"
    e2e_eventually first_listed "${2:-$1}" || e2e_fail "$1 not listed first"
}

# The intro's picture is drawn once the terminal is in raw mode, so no key is lost.
start_viewer() {
    E2E_CWD=$ART e2e_start "$1" "$2" "$BIN/vokview"
    e2e_wait_text "VOKView v1.0" || e2e_fail "no intro"
    e2e_keys Space
    e2e_wait_text "File Name" || e2e_fail "no main screen"
    e2e_wait_text ".VOK │" || e2e_fail "no files listed"
}

# Redirected: the lines before the end-of-file byte, each with CR LF, which
# these files already have; the screen shows nothing of them.
# The art, then the end-of-file byte and the 128-byte record.
[ "$(tail -c 129 "$ART/NIGHTJAR.VOK" | head -c 1 | od -An -tx1 | tr -d ' ')" = 1a ] || e2e_fail "sample layout"
head -c $(($(stat -c %s "$ART/NIGHTJAR.VOK") - 129)) "$ART/NIGHTJAR.VOK" >"$E2E_DIR/expected"
E2E_STDOUT="$E2E_DIR/out" start_viewer 80 25
select_entry NIGHTJAR.VOK
e2e_keys Enter
e2e_wait_no_text "File Name" || e2e_fail "the display did not start"
e2e_eventually cmp -s "$E2E_DIR/expected" "$E2E_DIR/out" || e2e_fail "standard output differs from the file's lines"
e2e_screen | grep -q '[^ ]' && e2e_fail "redirected art reached the screen"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "main screen did not come back"
e2e_keys Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the viewer"
[ "$rc" = 0 ] || e2e_fail "exit code $rc"
e2e_stty_same || e2e_fail "terminal settings differ"

# On the terminal: rendered through the driver in the art's colours.
start_viewer 80 25
select_entry NIGHTJAR.VOK
e2e_keys Enter
e2e_wait_text "nightjar's roost" || e2e_fail "art not rendered"
e2e_screen | grep -qF '[' && e2e_fail "escape sequence remnants on the screen"
e2e_screen_colour | grep -qF $'\e[38;2;85;255;255m\e[48;2;0;0;170m║' || e2e_fail "border not light cyan on blue"
e2e_screen_colour | grep -qF $'\e[38;2;255;255;85mnightjar\'s roost' || e2e_fail "heading not yellow"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "main screen did not come back"
e2e_screen | grep -qF "Nightjar's Roost BBS Advert" || e2e_fail "panel lost after the display"

# A session capture full of sequences the driver does not carry out, a cursor
# position request among them: nothing reaches the terminal, so no reply comes
# back as keys (an Esc among them would end the viewer).
select_entry "20FOB*.ANS" "20fobma~.ans"
e2e_keys Enter
e2e_wait_text "IsmellNickles24" || e2e_fail "the capture was not shown to its last line"
# (The capture's own text has brackets before letters, as in "[ON-LINE]".)
e2e_screen | grep -qE '\[[0-9;?]+[A-Za-z]' && e2e_fail "sequence remnants on the screen"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "main screen did not come back after the capture"
# Whatever the terminal might have sent back arrived before this key, and S
# toggles pausing once.
e2e_keys s
e2e_wait_text "Screen Pausing: ON " || e2e_fail "stray keys changed pausing"
e2e_running || e2e_fail "the viewer ended by itself"
e2e_screen | grep -qF "View Mode: 80x25" || e2e_fail "stray keys changed the view mode"

# Pausing: the thirty-line skyline stops after 25 lines, before its street:
# it waits for a key with nothing more due, where a display that went on would
# be drawing or pacing its lines.
street=$(printf '═%.0s' $(seq 40))
select_entry SLATE-CT.VOK
e2e_keys Enter
e2e_wait_text "neon  skyline" || e2e_fail "skyline not rendered"
e2e_eventually e2e_idle
e2e_shows "$street" && e2e_fail "no pause after 25 lines"
e2e_keys Space
e2e_wait_text "$street" || e2e_fail "the rest did not follow the pause"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "main screen did not come back after pausing"
e2e_keys s
e2e_wait_text "Screen Pausing: OFF" || e2e_fail "S twice"

# A picture without line ends (3053 bytes in one line): all of it, down to its
# last row of shade, in its colours.
shade=$(printf '▓%.0s' $(seq 80))
select_entry "WA-SU*.ANS" "wa-sued~.ans"
e2e_keys Enter
e2e_wait_text "$shade" || e2e_fail "the last row of the long line is missing"
# Spaces show no foreground and full blocks no background, so only the colours
# that show are checked.
e2e_screen_colour | head -1 | grep -qP '^\e\[[0-9;]*m\e\[48;2;170;170;170m {11}\e\[38;2;170;170;170m(\e\[[0-9;]*m)?(█){4}' ||
    e2e_fail "the top row not light grey blocks on black after white on light grey"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "main screen did not come back after the long line"

# iCE colours: the record's flag makes bit 7 a bright background, never blink;
# the picture's 24-bit greys are shown as they are.
select_entry "INKD*.ANS" "InkDrop~.ans"
e2e_keys Enter
e2e_wait_no_text "File Name" || e2e_fail "the iCE picture was not shown"
e2e_eventually colours_show $'\e[48;2;43;43;43m' || e2e_fail "no dark grey background of the art's own"
e2e_eventually colours_show $'\e[48;2;255;255;255m' || e2e_fail "no white background"
e2e_screen_colour | grep -qF $'\e[5m' && e2e_fail "iCE cells blink"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "main screen did not come back after iCE"

# A tall picture: Home shows its top again, End its bottom, another key ends.
select_entry "FIL-G*.ANS" "fil-gir~.ans"
e2e_keys Enter
e2e_wait_text "███████████▀▀▀▀▀▀▀▀─" || e2e_fail "the bottom of the tall picture is missing"
e2e_keys Home
e2e_wait_text "this isn't really a 'how-to'" || e2e_fail "Home did not show the top"
e2e_keys PageDown
e2e_wait_no_text "this isn't really a 'how-to'" || e2e_fail "PgDn did not move"
e2e_keys End
e2e_wait_text "███████████▀▀▀▀▀▀▀▀─" || e2e_fail "End did not show the bottom"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "main screen did not come back after scrolling back"

# The tall mode on a 50-row terminal: all fifty rows of the art at once.
e2e_keys m
e2e_wait_text "View Mode: 80x50" || e2e_fail "M"
select_entry STATICWV.VOK
e2e_keys Enter
e2e_wait_no_text "File Name" || e2e_fail "the tall display did not start"
e2e_tmux resize-window -t main -x 80 -y 50
e2e_wait_text "static waves  80x50" || e2e_fail "tall art not rendered"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "main screen did not come back from 80x50"
e2e_keys Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the viewer"
[ "$rc" = 0 ] || e2e_fail "exit code $rc"
e2e_stty_same || e2e_fail "terminal settings differ"
exit 0
