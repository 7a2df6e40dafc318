#!/usr/bin/env python3
"""What the browser costs on folders of many files: vokview on an 80x25
pseudo-terminal that answers its queries, in a folder of N generated art files
with SAUCE records and 40-character names (tests/e2e/art_folder.py), and in a
folder holding one ZIP of 1,000 such files opened as `vokview PACK.ZIP`.

Reported per case (median of the runs, in milliseconds):
  list    from the key that leaves the intro to the list's count on the
          screen, less the same for an empty folder (the two fades and the
          main picture, which every start pays), so it is the catalogue's own
          time: the listing, the first page's records, the drawing;
  search  from one character typed into the search to the new count on the
          screen (the search reads every record the first time, so this is
          the first keystroke, the dearest);
  rss     the program's peak resident memory (VmHWM) once the list shows, KiB.

    python3 bench/browse_list.py                 # build/bin/vokview, 100, 1000, 10000 and the ZIP
    python3 bench/browse_list.py --runs 5 --counts 10000
"""

import argparse
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

from terminal_answers import QUERIES, answer

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
GIVE_UP_S = 20.0


class Session:
    def __init__(self, command, cwd):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.environ["TERM"] = "xterm-256color"
            os.environ["VOK_SOUND"] = "off"
            try:
                os.execv(command[0], command)
            finally:
                os._exit(127)
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.seen = b""

    def wait_for(self, pattern):
        """Seconds until `pattern` (a regex over the output since the last mark) shows."""
        start = time.monotonic()
        while time.monotonic() - start < GIVE_UP_S:
            ready, _, _ = select.select([self.master], [], [], 0.02)
            if not ready:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                break
            self.seen += data
            for match in QUERIES.finditer(data):
                os.write(self.master, answer(match))
            if re.search(pattern, self.seen):
                return time.monotonic() - start
        raise RuntimeError("gave up waiting for %r" % pattern)

    def mark(self):
        self.seen = b""

    def send(self, keys):
        os.write(self.master, keys)

    def peak_kib(self):
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def end(self):
        os.kill(self.pid, signal.SIGTERM)
        os.waitpid(self.pid, 0)
        os.close(self.master)


def one_run(command, cwd, count, search):
    s = Session(command, cwd)
    try:
        s.wait_for(rb"Press any key")
        time.sleep(0.7)  # the intro's fade in
        s.mark()
        s.send(b" ")
        listed = s.wait_for((r" of %d " % count).encode())
        rss = s.peak_kib()
        typed = None
        if search:
            s.send(b"/")
            s.wait_for(rb"Search:")
            s.mark()
            s.send(b"7")
            typed = s.wait_for(rb"7_")  # drawn with the new list, as one frame
        return listed, typed, rss
    finally:
        s.end()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(SOURCE, "build/bin/vokview"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--counts", type=int, nargs="*", default=[100, 1000, 10000])
    parser.add_argument("--zip-members", type=int, default=1000)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="vok-browse-bench-")
    try:
        empty = os.path.join(work, "empty")
        os.makedirs(empty)
        cases = [("empty folder", [args.program], empty, 0)]
        for n in args.counts:
            folder = os.path.join(work, "files-%d" % n)
            subprocess.run([sys.executable, os.path.join(SOURCE, "tests/e2e/art_folder.py"), folder, str(n),
                            "--name-length", "40"], check=True)
            cases.append(("%d files" % n, [args.program], folder, n))
        if args.zip_members:
            folder = os.path.join(work, "zip")
            pack = os.path.join(folder, "PACK.ZIP")
            subprocess.run([sys.executable, os.path.join(SOURCE, "tests/e2e/art_folder.py"), folder,
                            str(args.zip_members), "--name-length", "40", "--zip", pack], check=True)
            # Inside the pack the way up is an entry too.
            cases.append(("ZIP of %d" % args.zip_members, [args.program, "PACK.ZIP"], folder, args.zip_members + 1))
        base = None
        print("%-16s %10s %12s %10s" % ("case", "list ms", "search ms", "rss KiB"))
        for name, command, cwd, count in cases:
            runs = [one_run(command, cwd, count, count > 0) for _ in range(args.runs)]
            listed = statistics.median(r[0] for r in runs) * 1000
            if base is None:
                base = listed
                print("%-16s %10.0f %12s %10d   (the fades and the main picture: subtracted below)" %
                      (name, listed, "-", max(r[2] for r in runs)))
                continue
            typed = statistics.median(r[1] for r in runs) * 1000
            print("%-16s %10.0f %12.0f %10d" % (name, listed - base, typed, max(r[2] for r in runs)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
