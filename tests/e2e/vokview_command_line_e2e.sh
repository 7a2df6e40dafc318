# vokview started with a folder or a file on the command line, on a real
# terminal: DIR lists that folder's art and shows it as if started there.
# Usage: bash vokview_command_line_e2e.sh BIN_DIR SOURCE_DIR
set -u
export LC_ALL=C.UTF-8
BIN=$1
SRC=$2
source "$SRC/tests/e2e/lib.sh"
e2e_init vokview-command-line
ART="$E2E_DIR/art gallery"
mkdir -p "$ART" "$E2E_DIR/elsewhere"
cp "$SRC/samples/NIGHTJAR.VOK" "$SRC/samples/EMBERFOX.VOK" "$ART/"

# DIR: started elsewhere, the list is that folder's, and Enter shows the
# selected file, which is opened by its bare name in that folder.
E2E_CWD="$E2E_DIR/elsewhere" e2e_start 80 25 "$BIN/vokview" "$ART"
sleep 0.5
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "DIR: no main screen"
e2e_wait_text "NIGHTJAR.VOK" || e2e_fail "DIR: the folder's files are not listed"
e2e_wait_text "EMBERFOX.VOK" || e2e_fail "DIR: the folder's files are not listed"
e2e_keys Enter
e2e_wait_no_text "File Name" || e2e_fail "DIR: Enter shows no file"
e2e_running || e2e_fail "DIR: the display of a listed file ended the program"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "DIR: no main screen after the display"
e2e_keys Escape
rc=$(e2e_wait_exit) || e2e_fail "DIR: no exit after Esc"
[ "$rc" = 0 ] || e2e_fail "DIR: exit code $rc"
e2e_stty_same || e2e_fail "DIR: terminal settings not restored"

echo "vokview command line e2e passed"
