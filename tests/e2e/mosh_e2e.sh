#!/usr/bin/env bash
# Both programs through mosh (server and client on the loopback) show the same
# screens, text and colours, as in a tmux pane directly with the same terminal
# type: mosh's terminal repeats no glyph, whatever the entry of its TERM claims,
# so a renderer that sent REP there would leave cells unfilled.
set -uo pipefail
BIN=$1
source "$2/tests/e2e/lib.sh"
if ! command -v mosh-server >/dev/null || ! command -v mosh-client >/dev/null; then
    echo "mosh is not installed (tools/install-deps.sh installs it): skipped"
    exit 77
fi
e2e_init mosh
MOSH_PIDS=()
trap 'for p in "${MOSH_PIDS[@]}"; do kill "$p" 2>/dev/null; done; e2e_cleanup' EXIT
mkdir -p "$E2E_DIR/art"
cp "$2"/samples/*.VOK "$E2E_DIR/art/"

# The program in a pane of its own, TERM=xterm-256color and no COLORTERM, as mosh gives its programs.
direct() {
    E2E_COLORTERM= E2E_CWD="$E2E_DIR/art" e2e_start 80 25 env TERM=xterm-256color "$@"
}

mosh_ended() { ! kill -0 "${MOSH_PIDS[-1]}" 2>/dev/null; }

# The program under a mosh server on the loopback, its client in the pane.
through_mosh() {
    local answer port key pid
    answer=$(cd "$E2E_DIR/art" && env -u COLORTERM TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 VOK_SOUND=bell \
        mosh-server new -i 127.0.0.1 -c 256 -- "$@" 2>&1 </dev/null)
    read -r port key < <(sed -n 's/^MOSH CONNECT \([0-9]*\) \([^ ]*\).*/\1 \2/p' <<<"$answer")
    pid=$(sed -n 's/.*detached, pid = \([0-9]*\).*/\1/p' <<<"$answer")
    [ -n "$port" ] && [ -n "$pid" ] || e2e_fail "no mosh server: $answer"
    MOSH_PIDS+=("$pid")
    E2E_CWD="$E2E_DIR/art" e2e_start 80 25 env MOSH_KEY="$key" MOSH_PREDICTION_DISPLAY=never \
        mosh-client 127.0.0.1 "$port"
}

# The pane as cells (glyph, foreground, background), with the one colour a
# blank or a full block does not show left out, since it is never sent.
visible_cells() {
    e2e_screen_colour | python3 -c '
import re, sys
for line in sys.stdin.read().split("\n"):
    fg = bg = "d"
    cells = []
    for sgr, text in re.findall(r"\x1b\[([0-9;]*)m|([^\x1b]+)", line):
        if text:
            cells += [c + "/" + ("-" if c == " " else fg) + "/" + ("-" if c == "\u2588" else bg) for c in text]
            continue
        codes = sgr.split(";") if sgr else ["0"]
        while codes:
            c = codes.pop(0)
            if c in ("38", "48"):
                value = ";".join(codes[:2] if codes[0] == "5" else codes[:4])
                codes = codes[2:] if codes[0] == "5" else codes[4:]
                fg, bg = (value, bg) if c == "38" else (fg, value)
            elif c in ("0", ""): fg = bg = "d"
            elif c == "39": fg = "d"
            elif c == "49": bg = "d"
            elif 30 <= int(c) <= 37 or 90 <= int(c) <= 97: fg = c
            elif 40 <= int(c) <= 47 or 100 <= int(c) <= 107: bg = c
            else: cells.append("attr" + c)
    print(" ".join(cells))
'
}

same_cells() { [ "$(visible_cells)" = "$(cat "$1")" ]; }

# settled NAME: the pane's cells into the file NAME once the program waits for
# a key (a fade has ended); through mosh (NAME mosh-...), once they are those
# shown directly, since mosh's frames come after the program's.
settled() {
    if [ "${1%%-*}" = mosh ]; then
        local pid
        pid=$(pgrep -P "${MOSH_PIDS[-1]}" -n)
        e2e_eventually e2e_idle "$pid" "$(readlink "/proc/$pid/fd/0")" || return 1
        e2e_eventually same_cells "$E2E_DIR/direct-${1#mosh-}"
    else
        e2e_eventually e2e_idle || return 1
    fi
    visible_cells >"$E2E_DIR/$1"
}

# The screens each program shows, waited for by their text, into files named after the run.
vokapp_screens() {
    e2e_wait_text "ANSi Artist" || e2e_fail "$1: no role menu"
    settled "$1.menu" || e2e_fail "$1: the role menu does not settle"
    e2e_keys Enter
    e2e_wait_text "Personal Information" || e2e_fail "$1: no personal form"
    settled "$1.form" || e2e_fail "$1: the personal form does not settle"
}
vokview_screens() {
    e2e_wait_text "███████▄" || e2e_fail "$1: no intro"
    settled "$1.intro" || e2e_fail "$1: the intro does not settle"
    e2e_keys Space
    e2e_wait_text "NIGHTJAR.VOK" || e2e_fail "$1: no list"
    settled "$1.list" || e2e_fail "$1: the list does not settle"
}

# vokview is given its folder: mosh's server starts its program in the home folder.
for program in vokapp vokview; do
    command=("$BIN/$program")
    [ "$program" = vokview ] && command+=("$E2E_DIR/art")
    direct "${command[@]}"
    "${program}_screens" "direct-$program"
    through_mosh "${command[@]}"
    "${program}_screens" "mosh-$program"
    for screen in "$E2E_DIR/direct-$program".*; do
        mosh_screen="$E2E_DIR/mosh-$program.${screen##*.}"
        cmp -s "$screen" "$mosh_screen" ||
            e2e_fail "$program: the ${screen##*.} through mosh differs in row $(cmp "$screen" "$mosh_screen" | sed 's/.* line //')"
    done
    e2e_keys C-c
    e2e_eventually mosh_ended || e2e_fail "$program: Ctrl-C did not end it through mosh"
done
echo ok
