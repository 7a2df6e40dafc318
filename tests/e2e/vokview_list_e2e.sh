# vokview on a real terminal over a folder of sample art: the listed names,
# artists and titles, moving and scrolling, the settings keys, and Esc.
# Usage: bash vokview_list_e2e.sh BIN_DIR SOURCE_DIR
set -u
export LC_ALL=C.UTF-8 # characters, not bytes, in substrings of screen lines
BIN=$1
SRC=$2
source "$SRC/tests/e2e/lib.sh"
e2e_init vokview-list
ART="$E2E_DIR/art"
mkdir -p "$ART"
cp "$SRC"/samples/*.VOK "$ART/"

declare -A ARTIST=([KESTREL1.VOK]="Kestrel" [EMBERFOX.VOK]="Ember Fox" [QUILL-MT.VOK]="Quill"
    [SLATE-CT.VOK]="Slate" [JUNIPER.VOK]="Juniper" [NIGHTJAR.VOK]="Nightjar" [MOTHLAMP.VOK]="Moth Lantern"
    [STATICWV.VOK]="Static Owl")
declare -A TITLE=([KESTREL1.VOK]="Harbour Lights" [EMBERFOX.VOK]="Club Logo in Flames" [QUILL-MT.VOK]="Mountain Pass"
    [SLATE-CT.VOK]="Neon Skyline" [JUNIPER.VOK]="Garden Tiles" [NIGHTJAR.VOK]="Nightjar's Roost BBS Advert"
    [MOTHLAMP.VOK]="Lantern Moths" [STATICWV.VOK]="Static Waves for the Tall Mode")

# Columns 5 to 17 of a screen line, without trailing blanks.
name_in() {
    local name=${1:4:13}
    echo "${name%"${name##*[! ]}"}"
}
# The name on panel row R (1-6), as shown.
panel_name() { name_in "$(e2e_screen | sed -n "$((8 + $1))p")"; }
panel_page() { e2e_screen | sed -n 9,14p; }

E2E_CWD=$ART e2e_start 80 25 "$BIN/vokview"
e2e_wait_text "███████▄" || e2e_fail "no intro"
e2e_keys Space
e2e_wait_text "File Name" || e2e_fail "no main screen"
e2e_wait_text ".VOK │" || e2e_fail "no files listed"
e2e_wait_text "Mask: *.VOK" || e2e_fail "no settings line"
# Each look at the panel below is taken once the viewer waits for the next key.
e2e_eventually e2e_idle || e2e_fail "the main screen does not wait for a key"

# Each of the first six rows: a sample's name with its artist and title.
first_page=$(panel_page)
for r in 1 2 3 4 5 6; do
    name=$(panel_name $r)
    [ -n "${ARTIST[$name]:-}" ] || e2e_fail "row $r shows '$name'"
    sed -n "${r}p" <<<"$first_page" | grep -qF "${ARTIST[$name]}" || e2e_fail "row $r: no artist for $name"
    sed -n "${r}p" <<<"$first_page" | grep -qF "${TITLE[$name]}" || e2e_fail "row $r: no title for $name"
done
# The selected row white on blue, the others white on light grey.
# fg_bg ROW COL: the cell's colours as "r;g;b/r;g;b", read from the pane's SGR.
fg_bg() {
    local line rest p fg=default bg=default n=0 esc=$'\e'
    line=$(e2e_screen_colour | sed -n "$1p")
    while [ -n "$line" ]; do
        if [[ $line == "$esc["* ]]; then
            rest=${line#"$esc["}
            p=${rest%%m*}
            line=${rest#*m}
            case $p in
            "" | 0) fg=default bg=default ;;
            39) fg=default ;;
            49) bg=default ;;
            "38;2;"*) fg=${p#38;2;} ;;
            "48;2;"*) bg=${p#48;2;} ;;
            esac
        else
            n=$((n + 1))
            if [ "$n" -eq "$2" ]; then
                echo "$fg/$bg"
                return
            fi
            line=${line:1}
        fi
    done
}
[ "$(fg_bg 9 5)" = "255;255;255/0;0;170" ] || e2e_fail "row 1 is not white on blue: $(fg_bg 9 5)"
for row in 10 11 12 13 14; do
    [ "$(fg_bg $row 5)" = "255;255;255/170;170;170" ] || e2e_fail "row $row is not white on light grey"
done
[ "$(fg_bg 9 22)" = "255;255;255/0;0;170" ] || e2e_fail "artist of row 1 is not white on blue"
[ "$(fg_bg 10 39)" = "255;255;255/170;170;170" ] || e2e_fail "title of row 2 is not white"

# Down to the last of eight: the panel scrolls up by two rows; Up back to the top.
e2e_keys Up
e2e_eventually e2e_idle
[ "$(panel_page)" = "$first_page" ] || e2e_fail "Up on entry 1 changed the panel"
e2e_keys Down Down Down Down Down Down Down
e2e_eventually e2e_idle
[ "$(panel_name 1)" = "$(name_in "$(sed -n 3p <<<"$first_page")")" ] || e2e_fail "did not scroll up"
[ "$(fg_bg 14 5)" = "255;255;255/0;0;170" ] || e2e_fail "the last row is not selected"
[ "$(fg_bg 13 5)" = "255;255;255/170;170;170" ] || e2e_fail "the row above the last is not white"
page_at_end=$(panel_page)
e2e_keys Down
e2e_eventually e2e_idle
[ "$(panel_page)" = "$page_at_end" ] || e2e_fail "Down on the last entry changed the panel"
e2e_keys Up Up Up Up Up Up Up
e2e_eventually e2e_idle
[ "$(panel_page)" = "$first_page" ] || e2e_fail "did not scroll back down"

# M, S and D with their labels.
e2e_keys m
e2e_wait_text "View Mode: 80x50" || e2e_fail "M"
e2e_keys M
e2e_wait_text "View Mode: 80x25" || e2e_fail "M twice"
e2e_keys s
e2e_wait_text "Screen Pausing: ON " || e2e_fail "S"
e2e_keys S
e2e_wait_text "Screen Pausing: OFF" || e2e_fail "S twice"
e2e_keys d
e2e_type "*.xyz"
e2e_keys Enter
e2e_wait_text "Mask: *.XYZ" || e2e_fail "typed mask not shown upper-cased"
e2e_wait_text "No Files!" || e2e_fail "no 'No Files!'"
e2e_screen | grep -qF "${ARTIST[$(name_in "$(sed -n 1p <<<"$first_page")")]}" && e2e_fail "the panel was not cleared"
e2e_keys d Enter
e2e_wait_text "Mask: *.VOK" || e2e_fail "empty mask is not *.VOK"
e2e_eventually e2e_idle
[ "$(panel_page)" = "$first_page" ] || e2e_fail "rescan did not list the files again"

# Esc: the exit picture, exit code 0, the terminal as it was.
e2e_keys Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the viewer"
[ "$rc" = 0 ] || e2e_fail "exit code $rc"
e2e_screen | grep -qF "File Name" && e2e_fail "the main screen is still there"
e2e_screen | grep -qF "VOK" || e2e_fail "no exit picture"
e2e_stty_same || e2e_fail "terminal settings differ after the run"
exit 0
