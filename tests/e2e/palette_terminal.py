#!/usr/bin/env python3
"""A terminal that answers for its palette, between a tmux pane and a program.

    palette_terminal.py LOG COMMAND [ARGS...]

Runs COMMAND on a pseudo-terminal of the pane's size and passes bytes both
ways, answering each palette query (OSC 4 with '?') with xterm's colours
instead of passing it on (tmux answers none for a pane whose palette is
unset). Every byte the command writes is appended to LOG, so a test can read
the palette settings (OSC 4) it made and in what order.
"""

import fcntl
import os
import pty
import re
import select
import signal
import sys
import termios
import tty

XTERM = ["0000/0000/0000", "cdcd/0000/0000", "0000/cdcd/0000", "cdcd/cdcd/0000", "0000/0000/eeee", "cdcd/0000/cdcd",
         "0000/cdcd/cdcd", "e5e5/e5e5/e5e5", "7f7f/7f7f/7f7f", "ffff/0000/0000", "0000/ffff/0000", "ffff/ffff/0000",
         "5c5c/5c5c/ffff", "ffff/0000/ffff", "0000/ffff/ffff", "ffff/ffff/ffff"]
QUERY = re.compile(rb"\x1b\]4;(\d+);\?(?:\x07|\x1b\\)")
# An OSC 4 query cut at the end of a read: kept for the next.
CUT = re.compile(rb"\x1b(?:\](?:4(?:;\d*(?:;\??)?)?)?)?$")


def main():
    log = open(sys.argv[1], "ab", buffering=0)
    size = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, size)
        os.execvp(sys.argv[2], sys.argv[2:])
    saved = termios.tcgetattr(0)
    tty.setraw(0)
    signal.signal(signal.SIGWINCH, lambda *_: fcntl.ioctl(master, termios.TIOCSWINSZ,
                                                          fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)))
    carry = b""
    try:
        while True:
            try:
                ready, _, _ = select.select([0, master], [], [])
            except InterruptedError:
                continue
            if 0 in ready:
                os.write(master, os.read(0, 4096))
            if master in ready:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                log.write(chunk)
                text = carry + chunk
                cut = CUT.search(text)
                carry = text[cut.start():] if cut else b""
                text = text[:cut.start()] if cut else text
                for m in QUERY.finditer(text):
                    index = int(m.group(1))
                    if index < 16:
                        os.write(master, b"\x1b]4;%d;rgb:%s\x1b\\" % (index, XTERM[index].encode()))
                os.write(1, QUERY.sub(b"", text))
    finally:
        termios.tcsetattr(0, termios.TCSADRAIN, saved)
        os.waitpid(pid, 0)


if __name__ == "__main__":
    main()
