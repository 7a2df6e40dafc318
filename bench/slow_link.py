#!/usr/bin/env python3
"""One screen change of the real vokapp over a link of capped rate.

vokapp runs on a pseudo-terminal of 80x25 whose output this script reads no
faster than the link rate, as a slow ssh link delivers it, answering the
terminal queries (cursor position, device attributes, mode and palette
reports, and the repeat probe as a terminal that repeats) the way a modern
terminal does: one that answers for its palette (OSC 4) and so takes its
entries set, or with --no-palette one that does not answer for it (as tmux
and mosh), which gets every fade step repainted. Once the role menu stands still,
Enter is sent; the screen change lasts until the last byte of the personal
form's fade-in has been delivered (the output then stays quiet). Reported for
each link rate and colour depth: that time against the nominal 1.28 s (two
fades of 64 steps of 10 ms) and the bytes it took.

TERM is xterm-256color unless --term names another entry: its terminfo
decides what vokapp sends (xterm-256color has `rep`, so runs of one character
go as a repeat; tmux-256color has not).

    python3 bench/slow_link.py                      # build/bin/vokapp
    python3 bench/slow_link.py --vokapp OTHER/vokapp --rates 32k,unlimited --depths 24
    python3 bench/slow_link.py --term tmux-256color --runs 3
    python3 bench/slow_link.py --rates 9.6k,16k,32k,128k --no-palette
"""

import argparse
import os
import pty
import re
import select
import signal
import struct
import sys
import tempfile
import termios
import fcntl
import time

from terminal_answers import QUERIES as START_QUERIES
from terminal_answers import answer as start_answer

NOMINAL_S = 1.28
MENU_QUIET_S = 1.0  # the role menu counts as shown after this long without output
LIT_QUIET_S = 0.6  # the personal form counts as lit after this long without output
GIVE_UP_S = 120.0

# The VGA's 16 colours, for answers to palette queries (OSC 4).
VGA = [(0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0), (0, 0, 170), (170, 0, 170), (0, 170, 170),
       (170, 170, 170), (85, 85, 85), (255, 85, 85), (85, 255, 85), (255, 255, 85), (85, 85, 255),
       (255, 85, 255), (85, 255, 255), (255, 255, 255)]

# The repeat probe (a blank and two repeats, then the cursor asked) comes
# first: this terminal repeats, so its cursor is three cells on.
REPEAT_PROBE = b"\x1b7 \x1b[2b\x1b[6n"
QUERIES = re.compile(re.escape(REPEAT_PROBE) + rb"|" + START_QUERIES.pattern + rb"|\x1b\]4;(\d+);\?(?:\x07|\x1b\\)")


def answer(match, palette):
    if match.group(0) == REPEAT_PROBE:
        return b"\x1b[1;4R"
    if match.group(2) is None:
        return start_answer(match)
    index = int(match.group(2))
    if index >= 16 or not palette:
        return b""
    r, g, b = VGA[index]
    return b"\x1b]4;%d;rgb:%04x/%04x/%04x\x1b\\" % (index, r * 257, g * 257, b * 257)


class Link:
    """The terminal end of the link: delivers the program's output at `rate`
    bytes a second (0: as fast as it comes) and answers its queries."""

    def __init__(self, fd, rate, palette):
        self.fd = fd
        self.rate = rate
        self.palette = palette
        self.allowance = 0.0
        self.clock = time.monotonic()
        self.tail = b""
        self.delivered = 0
        self.last_byte_at = self.clock
        self.screen_text = b""
        self.ended = False

    def pump(self, seconds):
        """Moves output for up to `seconds`; returns when the time is up or the program ended."""
        deadline = time.monotonic() + seconds
        while not self.ended:
            now = time.monotonic()
            if now >= deadline:
                return
            if self.rate:
                self.allowance = min(self.allowance + (now - self.clock) * self.rate, max(self.rate * 0.01, 256))
                self.clock = now
                if self.allowance < 1:
                    time.sleep(min((1 - self.allowance) / self.rate, deadline - now))
                    continue
                want = int(self.allowance)
            else:
                want = 65536
            ready, _, _ = select.select([self.fd], [], [], max(0.0, min(0.05, deadline - now)))
            if not ready:
                continue
            try:
                chunk = os.read(self.fd, min(want, 65536))
            except OSError:
                self.ended = True
                return
            if not chunk:
                self.ended = True
                return
            if self.rate:
                self.allowance -= len(chunk)
            self.delivered += len(chunk)
            self.last_byte_at = time.monotonic()
            self.screen_text = (self.screen_text + chunk)[-8192:]
            self.reply(chunk)

    def reply(self, chunk):
        text = self.tail + chunk
        for m in QUERIES.finditer(text):
            if m.end() > len(self.tail):
                os.write(self.fd, answer(m, self.palette))
        self.tail = text[-32:]

    def until_quiet(self, quiet):
        """Delivers output until none came for `quiet` seconds."""
        start = time.monotonic()
        while not self.ended and time.monotonic() - start < GIVE_UP_S:
            self.pump(0.05)
            if time.monotonic() - self.last_byte_at >= quiet:
                return True
        return False


def one_change(vokapp, rate, depth, term, palette):
    env = {k: v for k, v in os.environ.items() if k not in ("COLORTERM", "VOK_COLORS", "TMUX", "STY")}
    env.update(TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    if depth == 24:
        env["COLORTERM"] = "truecolor"
    work = tempfile.mkdtemp(prefix="vok-slow-link-")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.execve(vokapp, [vokapp], env)
    try:
        link = Link(fd, rate, palette)
        if not link.until_quiet(MENU_QUIET_S) or b"ANSi Artist" not in link.screen_text:
            raise RuntimeError("the role menu did not appear")
        before = link.delivered
        os.write(fd, b"\r")
        enter_at = time.monotonic()
        link.last_byte_at = enter_at
        if not link.until_quiet(LIT_QUIET_S):
            raise RuntimeError("the personal form never stood still")
        return link.last_byte_at - enter_at, link.delivered - before
    finally:
        os.write(fd, b"\x03")  # Ctrl-C ends the program; its output is drained so it can finish
        end = time.monotonic() + 5
        while time.monotonic() < end:
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done:
                break
            try:
                if select.select([fd], [], [], 0.05)[0]:
                    os.read(fd, 65536)
            except OSError:
                pass
        else:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
        os.close(fd)
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)


def parse_rate(text):
    text = text.lower()
    if text in ("0", "unlimited"):
        return 0
    units = {"k": 1024, "m": 1024 * 1024}
    return int(float(text[:-1]) * units[text[-1]]) if text[-1] in units else int(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--vokapp", default=os.path.join(here, "..", "build", "bin", "vokapp"))
    parser.add_argument("--rates", default="32k,128k,1m,unlimited", help="bytes a second, k = 1024, m = 1024 k")
    parser.add_argument("--depths", default="24,256", help="24 and/or 256 (colours of the terminal)")
    parser.add_argument("--term", default="xterm-256color", help="the TERM vokapp runs with")
    parser.add_argument("--no-palette", action="store_true", help="answer no palette query (OSC 4)")
    parser.add_argument("--runs", type=int, default=1, help="runs per case; the median is reported")
    args = parser.parse_args()
    vokapp = os.path.abspath(args.vokapp)
    if not os.access(vokapp, os.X_OK):
        sys.exit(f"slow_link: no program at {vokapp}")
    print(f"TERM={args.term}, palette {'not answered' if args.no_palette else 'answered'}")
    print(f"{'link':>10} {'colours':>8} {'change s':>9} {'x nominal':>10} {'bytes':>10}")
    for rate_text in args.rates.split(","):
        rate = parse_rate(rate_text)
        for depth in (int(d) for d in args.depths.split(",")):
            results = sorted(one_change(vokapp, rate, depth, args.term, not args.no_palette) for _ in range(args.runs))
            seconds, size = results[len(results) // 2]
            name = "unlimited" if rate == 0 else f"{rate / 1024:.3g} KB/s"
            colours = "24-bit" if depth == 24 else "256"
            print(f"{name:>10} {colours:>8} {seconds:9.2f} {seconds / NOMINAL_S:10.2f} {size:10d}", flush=True)


if __name__ == "__main__":
    main()
