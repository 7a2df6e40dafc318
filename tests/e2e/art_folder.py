#!/usr/bin/env python3
"""Writes a folder of generated ANSI art files with SAUCE records, for the
browser's end-to-end tests and benchmarks.

Usage: art_folder.py DIR COUNT [--name-length N] [--zip ZIPFILE]

File i is named from its number padded with words to N characters (at least
the number and ".ans"), titled "Piece number i", by one of seven authors and
five groups in turn, dated from its number. With --zip the files go into one
ZIP archive instead of the folder.
"""
import argparse
import os
import struct
import zipfile

AUTHORS = ["Kestrel", "Ember Fox", "Quill", "Slate", "Juniper", "Nightjar", "Moth Lantern"]
GROUPS = ["Fire", "Blocktronics", "Mistigris", "Halcyon", "iCE"]
WORDS = "harbour-lights-over-the-garden-tiles-and-lantern-moths-at-night-"


def sauce(title, author, group, date, size, comments=0):
    def text(value, width):
        return value.encode("cp437")[:width].ljust(width, b" ")

    record = b"SAUCE00" + text(title, 35) + text(author, 20) + text(group, 20) + text(date, 8)
    record += struct.pack("<IBBHHHHBB", size, 1, 1, 80, 25, 0, 0, comments, 1)
    record += b"IBM VGA".ljust(22, b"\0")
    assert len(record) == 128
    return record


def art_file(i, comments=()):
    art = ("\x1b[0;1;3%dm Piece number %04d \x1b[0m\r\n" % (1 + i % 7, i)).encode("cp437")
    block = b""
    if comments:
        block = b"COMNT" + b"".join(c.encode("cp437")[:64].ljust(64, b" ") for c in comments)
    date = "%04d%02d%02d" % (1990 + i % 10, 1 + i % 12, 1 + i % 28)
    return art + b"\x1a" + block + sauce("Piece number %04d" % i, AUTHORS[i % 7], GROUPS[i % 5], date, len(art),
                                           len(comments))


def name_of(i, length):
    stem = "%04d-" % i
    room = max(length - len(stem) - 4, 0)
    return stem + (WORDS * 4)[:room] + ".ans"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("count", type=int)
    parser.add_argument("--name-length", type=int, default=12)
    parser.add_argument("--zip")
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    files = [(name_of(i, args.name_length), art_file(i)) for i in range(1, args.count + 1)]
    if args.zip:
        with zipfile.ZipFile(args.zip, "w", zipfile.ZIP_DEFLATED) as pack:
            for name, data in files:
                pack.writestr(name, data)
        return
    for name, data in files:
        with open(os.path.join(args.dir, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
