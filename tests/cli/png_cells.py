#!/usr/bin/env python3
"""Compares two PNG pictures of the same art cell by cell: each block of
CELL_WIDTH x 16 pixels must hold the same set of colours in both (the glyphs'
shapes may differ, as two fonts do). Reads 8-bit RGB and palette PNGs of
1, 2, 4 or 8 bits, which is what the two renderers write.

Use: png_cells.py A.png B.png CELL_WIDTH
Prints one line: "same" when every cell of the rows both have agrees, else
"N cells differ, the first at column C row R: {colours} against {colours}";
a difference in height is said after it.
"""

import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if interlace or colour_type not in (2, 3) or (colour_type == 2 and depth != 8):
        sys.exit(f"{path}: colour type {colour_type} at {depth} bits is not read here")
    channels = 3 if colour_type == 2 else 1
    if colour_type == 3 and depth < 8:  # each byte's pixels, leftmost in the high bits
        mask = (1 << depth) - 1
        palette = palette + [(0, 0, 0)] * (256 - len(palette))  # indexes past the palette in padding bits
        unpack = [[palette[(byte >> (8 - depth * (k + 1))) & mask] for k in range(8 // depth)] for byte in range(256)]
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if colour_type == 2:
            rows.append([tuple(line[3 * x:3 * x + 3]) for x in range(width)])
        else:
            pixels = [p for byte in line for p in unpack[byte]] if depth < 8 else map(palette.__getitem__, line)
            rows.append(list(pixels)[:width])
    return width, height, rows


def cells(picture, cell_width):
    width, height, rows = picture
    out = {}
    for top in range(0, height - 15, 16):
        band = rows[top:top + 16]
        for left in range(0, width - cell_width + 1, cell_width):
            colours = set()
            for row in band:
                colours.update(row[left:left + cell_width])
            out[(left // cell_width, top // 16)] = frozenset(colours)
    return out


def main():
    a, b = read_png(sys.argv[1]), read_png(sys.argv[2])
    cell_width = int(sys.argv[3])
    ca, cb = cells(a, cell_width), cells(b, cell_width)
    differing = sorted((k for k in ca.keys() & cb.keys() if ca[k] != cb[k]), key=lambda k: (k[1], k[0]))
    if not differing:
        line = "same"
    else:
        c, r = differing[0]
        shown = lambda s: "{" + " ".join("%02x%02x%02x" % colour for colour in sorted(s)) + "}"
        line = f"{len(differing)} cells differ, the first at column {c + 1} row {r + 1}: " \
               f"{shown(ca[(c, r)])} against {shown(cb[(c, r)])}"
    if a[:2] != b[:2]:
        line += f"; {a[0]}x{a[1]} against {b[0]}x{b[1]} pixels"
    print(line)


if __name__ == "__main__":
    main()
