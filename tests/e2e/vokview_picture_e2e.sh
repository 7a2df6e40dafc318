# vokview's picture view where the terminal shows no images (tmux, without
# passthrough): P at the final wait says so in one line over the art, a key
# takes the notice away and the art is back, the display goes on; --pictures
# starts in the text view there.
# Usage: bash vokview_picture_e2e.sh BIN_DIR SOURCE_DIR
set -u
BIN=$1
SRC=$2
source "$SRC/tests/e2e/lib.sh"
e2e_init vokview-picture
ART="$E2E_DIR/ART.ANS"
printf '\033[1;33mtop of the art\r\n\033[0mlast line of the art\r\n' >"$ART"
NOTICE="This terminal shows no images"

for option in "" --pictures; do
    # shellcheck disable=SC2086 # the option is one word or none
    e2e_start 80 25 "$BIN/vokview" $option "$ART"
    e2e_wait_text "last line of the art" || e2e_fail "the art is not shown ($option)"
    e2e_hides "$NOTICE" || e2e_fail "the notice came unasked ($option)"
    e2e_keys P
    e2e_wait_text "$NOTICE" || e2e_fail "P said nothing where no images show ($option)"
    [ "$(e2e_screen | grep -c -- "$NOTICE")" = 1 ] || e2e_fail "the notice is not one line"
    e2e_shows "top of the art" || e2e_fail "the notice took more than its row"
    e2e_keys x
    e2e_wait_no_text "$NOTICE" || e2e_fail "a key did not take the notice away ($option)"
    e2e_eventually e2e_idle && e2e_shows "last line of the art" || e2e_fail "the art did not come back ($option)"
    e2e_running || e2e_fail "the key after the notice ended the display ($option)"
    e2e_keys p
    e2e_wait_text "$NOTICE" || e2e_fail "p is P too"
    e2e_keys Space q
    [ "$(e2e_wait_exit)" = 0 ] || e2e_fail "q did not end the display ($option)"
    e2e_stty_same || e2e_fail "terminal settings differ ($option)"
done
echo "vokview_picture: all passed"
