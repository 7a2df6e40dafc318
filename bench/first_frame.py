#!/usr/bin/env python3
"""The time from a program's start to its first frame on a pseudo-terminal.

The program (vokapp unless told) runs on an 80x25 pseudo-terminal under
TERM=xterm-256color. The terminal is silent (it answers no query, as a serial
line or a minimal terminal) or answers every query at once. The first frame
is the first clear of the screen after the terminal was taken over. Reported per mode: the median
and the largest time over the runs, in milliseconds.

    python3 bench/first_frame.py                           # build/bin/vokapp, silent and answering
    python3 bench/first_frame.py --program OTHER/vokapp --runs 20
    python3 bench/first_frame.py --modes silent --program build/bin/vokview -- samples/EMBERFOX.VOK
"""

import argparse
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import time

from terminal_answers import QUERIES, answer

FIRST_FRAME = b"\x1b[2J"
GIVE_UP_S = 10.0


def one_run(command, mode):
    """Milliseconds from the fork to the first frame, with the terminal answering as `mode` says."""
    start = time.monotonic()
    pid, master = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.environ["VOK_SOUND"] = "off"
        try:
            os.execv(command[0], command)
        finally:
            os._exit(127)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    seen = b""
    answered = 0
    elapsed = None
    try:
        while time.monotonic() - start < GIVE_UP_S:
            ready, _, _ = select.select([master], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(master, 65536)
            except OSError:
                break
            if not data:
                break
            seen += data
            if mode == "answering":
                for match in list(QUERIES.finditer(seen, answered)):
                    os.write(master, answer(match))
                    answered = match.end()
            at = seen.find(FIRST_FRAME, seen.find(b"\x1b[?7l") + 1) if b"\x1b[?7l" in seen else -1
            if at >= 0:
                elapsed = (time.monotonic() - start) * 1000.0
                break
    finally:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        os.close(master)
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="build/bin/vokapp")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--modes", default="silent,answering")
    parser.add_argument("arguments", nargs="*", help="the program's arguments")
    args = parser.parse_args()
    command = [os.path.abspath(args.program)] + args.arguments
    for mode in args.modes.split(","):
        times = [one_run(command, mode) for _ in range(args.runs)]
        if any(t is None for t in times):
            print(f"{mode:10s} no first frame within {GIVE_UP_S:.0f} s in {times.count(None)} of {args.runs} runs")
            continue
        print(f"{mode:10s} first frame after {statistics.median(times):7.1f} ms (median), {max(times):7.1f} ms "
              f"(largest) of {args.runs} runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
