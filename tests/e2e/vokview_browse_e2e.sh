# vokview as a browser on a real terminal: 500 generated SAUCE files with
# 40-character names paged through (PgDn, PgUp, End, Home), searched and
# sorted; the SAUCE details panel with four comment lines, from the list and
# at the final wait; help; the fallback mask in a folder of .ans files; a
# subfolder entered and left; the mark of a paused display.
# Usage: bash vokview_browse_e2e.sh BIN_DIR SOURCE_DIR
set -u
export LC_ALL=C.UTF-8
BIN=$1
SRC=$2
source "$SRC/tests/e2e/lib.sh"
command -v python3 >/dev/null || exit 77
e2e_init vokview-browse
MANY="$E2E_DIR/many"
python3 "$SRC/tests/e2e/art_folder.py" "$MANY" 500 --name-length 40
mkdir "$MANY/sub-folder"
python3 -c "
import sys; sys.path.insert(0, '$SRC/tests/e2e')
import art_folder
data = art_folder.art_file(7, ['First comment line', 'See SAUCE details for ordering information',
                               'Third line', 'Fourth and last line'])
open('$MANY/sub-folder/commented.vok', 'wb').write(data)
lines = b''.join(b'line %d\r\n' % i for i in range(1, 61))
open('$MANY/sub-folder/long.vok', 'wb').write(lines)
"
name() { python3 -c "import sys; sys.path.insert(0, '$SRC/tests/e2e'); import art_folder; print(art_folder.name_of($1, 40))"; }
detail_line() { e2e_screen | sed -n 16p; }
detail_names() { detail_line | grep -qF -- "$1"; }
place_says() { e2e_screen | sed -n 5p | grep -qF -- "$1"; }

E2E_CWD=$MANY e2e_start 80 25 "$BIN/vokview"
e2e_wait_text "Press any key to go on" || e2e_fail "the intro does not say how to go on"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "no main screen"
# The usual mask finds no .VOK here but the subfolder's; the .ans files are art.
e2e_wait_text "Mask: ART (NO VOK)" || e2e_fail "no fallback in the mask field"
e2e_eventually place_says "501 of 501" || e2e_fail "the count is not 501 (a folder and 500 files)"
e2e_screen | sed -n 9p | grep -qF "sub-folder" || e2e_fail "the subfolder is not first"
e2e_screen | sed -n 10p | grep -qF "0001-ha~.ans" || e2e_fail "a long name is not cut before its extension"

# Paging: PgDn six rows on, End to the last, PgUp, Home.
e2e_keys Down
e2e_eventually detail_names "$(name 1)" || e2e_fail "the detail line does not name the first file whole"
detail_line | grep -qF "ANSI" || e2e_fail "no format on the detail line"
e2e_keys PageDown
e2e_eventually detail_names "$(name 7)" || e2e_fail "PgDn did not move six rows"
e2e_keys End
e2e_eventually detail_names "$(name 500)" || e2e_fail "End did not reach the last of 500"
e2e_screen | sed -n 14p | grep -qF "0500-ha~.ans" || e2e_fail "the last file is not on the bottom row"
e2e_keys PageUp
e2e_eventually detail_names "$(name 494)" || e2e_fail "PgUp did not move six rows back"
e2e_keys Home
e2e_eventually detail_names "sub-folder" || e2e_fail "Home did not reach the first entry"

# Search as you type over titles and groups; Esc clears it.
e2e_keys /
e2e_type "number 012"
e2e_eventually place_says "Search: number 012_" || e2e_fail "the search text is not shown"
e2e_eventually place_says "11 of 501" || e2e_fail "searching titles did not give 11 (a folder and 0120-0129)"
e2e_keys Enter
e2e_keys Down
e2e_eventually detail_names "$(name 120)" || e2e_fail "the search's first file is not 0120"
e2e_keys Escape
e2e_eventually place_says "501 of 501" || e2e_fail "Esc did not clear the search"
e2e_keys /
e2e_type "mistigris"
e2e_eventually place_says "101 of 501" || e2e_fail "searching groups without regard to case did not give 100 files"
e2e_keys Escape
e2e_eventually place_says "501 of 501" || e2e_fail "Esc in the search did not clear it"

# Sort by author: Ember Fox first (files 1, 8, 15, ...), in the order of their names.
e2e_keys o
e2e_eventually place_says "by author" || e2e_fail "O did not sort by author"
e2e_keys Down
e2e_eventually detail_names "$(name 1)" || e2e_fail "the first by author is not 0001"
e2e_keys Down
e2e_eventually detail_names "$(name 8)" || e2e_fail "the sort by author is not stable"
e2e_keys o o o
e2e_eventually place_says "by name" || e2e_fail "O did not come back to the name"

# Help on F1 and ?.
e2e_keys F1
e2e_wait_text "these keys" || e2e_fail "F1 shows no help"
e2e_keys x
e2e_wait_no_text "these keys" || e2e_fail "help did not go"
e2e_keys ?
e2e_wait_text "these keys" || e2e_fail "? shows no help"
e2e_keys x
e2e_wait_no_text "these keys" || e2e_fail "help did not go"

# The subfolder: entered, the details panel with its four comment lines, left.
e2e_keys Home Enter
e2e_eventually place_says "/sub-folder/" || e2e_fail "Enter did not open the subfolder"
e2e_wait_text "Mask: *.VOK" || e2e_fail "the subfolder's .VOK files are not found by the usual mask"
e2e_keys Down
e2e_eventually detail_names "commented.vok" || e2e_fail "the subfolder's file is not listed"
e2e_keys i
e2e_wait_text "SAUCE details" || e2e_fail "I shows no details panel"
for line in "First comment line" "See SAUCE details for ordering information" "Third line" "Fourth and last line" \
    "Kestrel" "Mistigris" "IBM VGA" "1997-08-08" "4 lines"; do
    e2e_screen | grep -qF -- "$line" || e2e_fail "the details panel lacks '$line'"
done
e2e_keys x
e2e_wait_no_text "SAUCE details" || e2e_fail "the details panel did not go"
# At the final wait of its display, I shows the same panel over the art.
e2e_keys Enter
e2e_wait_text "Piece number 0007" || e2e_fail "the file is not shown"
e2e_keys i
e2e_wait_text "Fourth and last line" || e2e_fail "I at the final wait shows no details"
e2e_keys x
e2e_wait_no_text "SAUCE details" || e2e_fail "the details did not go at the final wait"
e2e_wait_text "Piece number 0007" || e2e_fail "the art did not come back after the details"
e2e_keys x
e2e_wait_text "File Name" || e2e_fail "no list after the display"

# A paused display shows its mark until the key, then goes on.
e2e_keys s Down
e2e_eventually detail_names "long.vok" || e2e_fail "long.vok not selected"
e2e_keys Enter
e2e_wait_text "more: any key, Esc stops" || e2e_fail "a pause shows no mark"
e2e_screen | grep -qF "line 24" || e2e_fail "the art is not under the mark"
e2e_keys x
e2e_wait_no_text "more: any key" || e2e_fail "the mark stayed after the key"
e2e_wait_text "line 50" || e2e_fail "the art did not go on"
e2e_wait_text "more: any key, Esc stops" || e2e_fail "the second pause shows no mark"
e2e_keys Escape
e2e_wait_no_text "more: any key" || e2e_fail "the mark stayed after Esc"
e2e_screen | grep -qF "line 51" && e2e_fail "Esc at the pause did not end the display"
e2e_keys x
e2e_wait_text "File Name" || e2e_fail "no list after the paused display"
e2e_keys s

# Backspace goes back up, onto the folder it left.
e2e_keys BSpace
e2e_eventually place_says "501 of 501" || e2e_fail "Backspace did not go back up"
e2e_eventually detail_names "sub-folder" || e2e_fail "going up did not select the folder left"

e2e_keys Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the viewer"
[ "$rc" = 0 ] || e2e_fail "exit code $rc"
e2e_stty_same || e2e_fail "terminal settings differ after the run"
exit 0
