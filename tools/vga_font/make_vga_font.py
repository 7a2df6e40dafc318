#!/usr/bin/env python3
"""Writes art/pixels/vga_font_glyphs.cpp, the VGA 8x16 font the pixel renderer draws with,
from the VGA-shaped console fonts of Debian's console-setup-linux.

Use: tools/vga_font/make_vga_font.py [FONT_DIR] > art/pixels/vga_font_glyphs.cpp
     (FONT_DIR defaults to /usr/share/consolefonts)

Each console font is a PSF file (version 1 or 2) of 256 or 512 glyphs with a Unicode table
that lists, for every glyph, the characters it stands for: first its own character, then
characters it is only a stand-in for (a Cyrillic A for the Latin A, but also an arrow for a
triangle). The fonts are cut from one source font, so a character has the same glyph in each
of them. A character takes the glyph of a font that lists it first; only a character that no
font lists first takes a stand-in, from the first font in FONTS that has one. The output is
the same for the same fonts, sorted by character, so a change of fonts shows as a diff.
"""

import codecs
import gzip
import os
import struct
import sys
import textwrap

# Latin and Unicode sets first, then the scripts of the DOS code pages.
FONTS = ["Uni2", "Uni1", "Lat15", "Lat2", "Lat7", "Lat38", "FullGreek", "Greek", "FullCyrSlav",
         "CyrSlav", "CyrKoi", "Hebrew", "Arabic"]

# The code page tables name the two triangles of CP437 0x10 and 0x11 by the characters
# U+25BA and U+25C4; the fonts have them as U+25B6 and U+25C0.
ALIASES = {0x25BA: 0x25B6, 0x25C4: 0x25C0}

# U+FFFD is the renderer's own replacement box, never a font's stand-in.
NOT_TAKEN = {0xFFFD}

# CP437's glyphs of the control range, as the code page's table shows them.
CP437_CONTROL_GLYPHS = [
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]

# Character sets the font must cover whole: the DOS code pages (their control range drawn
# as CP437's glyphs) and Latin-1, the Amiga's set.
COVERED = ["cp437", "cp737", "cp775", "cp850", "cp852", "cp855", "cp857", "cp858", "cp860",
           "cp861", "cp862", "cp863", "cp865", "cp866", "cp869", "latin-1"]


def psf_entries(path):
    """The glyphs (16 row bytes each) and, per glyph, the characters its table lists."""
    data = gzip.open(path).read()
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count, size, pos, width = (512 if mode & 1 else 256), height, 4, 8
        has_table, utf8 = bool(mode & 6), False
    else:
        magic, _, pos, flags, count, size, height, width = struct.unpack_from("<8I", data, 0)
        if magic != 0x864AB572:
            sys.exit(f"{path}: not a PSF font")
        has_table, utf8 = bool(flags & 1), True
    if (width, height) != (8, 16) or not has_table:
        sys.exit(f"{path}: not an 8x16 font with a Unicode table")
    glyphs = [data[pos + i * size:pos + (i + 1) * size] for i in range(count)]
    pos += count * size
    entries = []
    for _ in range(count):
        chars, in_sequence = [], False
        while True:
            if utf8:
                lead = data[pos]
                if lead == 0xFF:
                    pos += 1
                    break
                if lead == 0xFE:
                    in_sequence, pos = True, pos + 1
                    continue
                length = 1 if lead < 0x80 else 2 if lead < 0xE0 else 3 if lead < 0xF0 else 4
                char = ord(data[pos:pos + length].decode("utf-8"))
                pos += length
            else:
                (char,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if char == 0xFFFF:
                    break
                if char == 0xFFFE:
                    in_sequence = True
                    continue
            if not in_sequence:  # a sequence (a letter and its combining marks) is not one character
                chars.append(char)
        entries.append(chars)
    return glyphs, entries


def needed(code_page):
    chars = set(CP437_CONTROL_GLYPHS) if code_page.startswith("cp") else set()
    for byte in range(0x20, 0x100):
        try:
            char = ord(bytes([byte]).decode(code_page))
        except UnicodeDecodeError:
            continue
        if not 0x7F <= char < 0xA0:
            chars.add(char)
    if code_page == "cp437":
        chars.add(0x2302)  # 0x7F, a house
    return chars


def main():
    font_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts"
    fonts = [(name, psf_entries(os.path.join(font_dir, f"{name}-VGA16.psf.gz"))) for name in FONTS]
    glyph_of = {}
    for name, (glyphs, entries) in fonts:
        for index, chars in enumerate(entries):
            if chars and chars[0] not in NOT_TAKEN:
                known = glyph_of.setdefault(chars[0], glyphs[index])
                if known != glyphs[index]:
                    sys.exit(f"{name}: U+{chars[0]:04X} differs from the other fonts")
    for _, (glyphs, entries) in fonts:
        for index, chars in enumerate(entries):
            for char in chars[1:]:
                if char not in NOT_TAKEN:
                    glyph_of.setdefault(char, glyphs[index])
    for char, same in ALIASES.items():
        glyph_of.setdefault(char, glyph_of[same])
    for code_page in COVERED:
        missing = sorted(needed(code_page) - set(glyph_of))
        if missing:
            sys.exit(f"{code_page} lacks " + " ".join(f"U+{c:04X}" for c in missing))

    font_names = "\n//   ".join(textwrap.wrap(", ".join(f"{name}-VGA16" for name in FONTS), 76, break_on_hyphens=False))
    out = sys.stdout
    out.write(f"""\
// Generated by tools/vga_font/make_vga_font.py; do not edit: run the script again.
//
// The VGA 8x16 font: {len(glyph_of)} glyphs by Unicode character, taken from the
// console fonts
//   {font_names}
// of Debian's console-setup-linux package. That package's copyright file says
// "All console fonts are public domain by nature." Their VGA glyphs come from
// u_vga16.bdf, whose notice follows:
//
//   Copyright © 2000, 2001 by Dmitry Bolkhovityanov.  All Rights Reserved.
//
//   Permission is hereby granted, free of charge, to any person obtaining a copy
//   of this software and associated documentation files (the "Software"), to deal
//   in the Software without restriction, including without limitation the rights
//   to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
//   copies of the Software, and to permit persons to whom the Software is
//   furnished to do so, subject to the following conditions:
//
//   The above copyright notice and this permission notice shall be included in
//   all copies or substantial portions of the Software.
//
//   THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
//   IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
//   FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.  IN NO EVENT SHALL THE
//   XFREE86 PROJECT BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER
//   IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN
//   CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
//
//   Except as contained in this notice, the name of Dmitry Bolkhovityanov
//   shall not be used in advertising or otherwise to promote the sale, use
//   or other dealings in this Software without prior written authorization
//   from the Dmitry Bolkhovityanov.
//
// A glyph is its character and its 16 rows as two numbers, rows 0-7 and rows
// 8-15, a row a byte from the top, the leftmost pixel the byte's high bit.
#include "vga_font.h"

namespace vok {{

// clang-format off
const VgaGlyph kVgaGlyphTable[] = {{
""")
    for char in sorted(glyph_of):
        rows = glyph_of[char]
        out.write(f"    {{0x{char:05X}, 0x{rows[:8].hex()}, 0x{rows[8:].hex()}}},\n")
    out.write("""\
};
// clang-format on

std::span<const VgaGlyph> vga_glyph_table() { return kVgaGlyphTable; }

} // namespace vok
""")


if __name__ == "__main__":
    main()
