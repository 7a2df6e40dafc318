#!/usr/bin/env python3
"""Draws the sample art of samples/ and writes it as .VOK files: ANSI colour
text in code page 437, lines ended by CR LF and at most 79 cells wide (a full
80th cell would wrap on its own), then the end-of-file byte, an optional
comment block and a SAUCE record. Run it in this directory; the files it
writes are committed, so it only needs running after a change here."""

import math
import random
import struct

WIDTH = 79
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]  # PC colour order to SGR 30-37 order

FULL, UPPER, LOWER, LIGHT, MEDIUM, DARK = "█", "▀", "▄", "░", "▒", "▓"


class Canvas:
    def __init__(self, rows):
        self.rows = rows
        self.cells = [[(" ", 7, 0) for _ in range(WIDTH)] for _ in range(rows)]

    def put(self, x, y, ch, fg, bg=None):
        if 0 <= x < WIDTH and 0 <= y < self.rows:
            if bg is None:
                bg = self.cells[y][x][2]
            assert bg < 8, "backgrounds are the eight dark colours"
            self.cells[y][x] = (ch, fg, bg)

    def bg(self, x, y):
        return self.cells[y][x][2] if 0 <= x < WIDTH and 0 <= y < self.rows else 0

    def fill(self, x0, y0, x1, y1, ch, fg, bg):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, ch, fg, bg)

    def text(self, x, y, s, fg, bg=None):
        for i, ch in enumerate(s):
            self.put(x + i, y, ch, fg, bg)

    def centre(self, y, s, fg, bg=None):
        self.text((WIDTH - len(s)) // 2, y, s, fg, bg)

    def encode(self):
        out = bytearray(b"\x1b[0m\x1b[2J")
        for row in self.cells:
            # Black blanks at the end of a row need not be written.
            end = len(row)
            while end > 0 and row[end - 1][0] == " " and row[end - 1][2] == 0:
                end -= 1
            line = bytearray()
            fg, bg = 7, 0
            for ch, cfg, cbg in row[:end]:
                if ch == " ":
                    cfg = fg  # a blank shows only its background
                if (cfg, cbg) != (fg, bg):
                    params = []
                    if fg >= 8 and cfg < 8:
                        params = ["0"]
                        fg, bg = 7, 0
                    if cfg >= 8 and fg < 8:
                        params.append("1")
                    if cfg % 8 != fg % 8:
                        params.append(str(30 + PC_TO_ANSI[cfg % 8]))
                    if cbg != bg:
                        params.append(str(40 + PC_TO_ANSI[cbg]))
                    line += b"\x1b[" + ";".join(params).encode() + b"m"
                    fg, bg = cfg, cbg
                line += ch.encode("cp437")
            if (fg, bg) != (7, 0):
                line += b"\x1b[0m"
            assert len(line) <= 255, f"a line of {len(line)} bytes would be cut"
            out += line + b"\r\n"
        return bytes(out)


def field(text, size):
    data = text.encode("cp437")
    assert len(data) <= size
    return data.ljust(size, b" ")


def sauce(content, title, author, date, lines, comments=()):
    record = b"SAUCE" + b"00" + field(title, 35) + field(author, 20) + field("VOK Art Club", 20)
    record += date.encode() + struct.pack("<IBBHHHHBB", len(content), 1, 1, 80, lines, 0, 0, len(comments), 0)
    record += b"IBM VGA".ljust(22, b"\0")
    assert len(record) == 128
    block = b""
    if comments:
        block = b"COMNT" + b"".join(field(c, 64) for c in comments)
    return content + b"\x1a" + block + record


# ---- the pictures ---------------------------------------------------------------

def harbour():
    c = Canvas(24)
    for y in range(13):  # night sky, darker at the top
        shade = [(0, 1, DARK), (1, 0, LIGHT), (1, 0, " ")][min(y // 5, 2)]
        c.fill(0, y, WIDTH - 1, y, shade[2], shade[0], shade[1])
    rnd = random.Random(7)
    for _ in range(40):
        c.put(rnd.randrange(WIDTH), rnd.randrange(9), rnd.choice("·.*"), rnd.choice([7, 15, 11]))
    for y in range(2, 7):  # the moon
        for x in range(58, 70):
            if ((x - 63.5) / 2) ** 2 + (y - 4) ** 2 <= 5.5:
                c.put(x, y, FULL, 14)
    skyline = [(2, 6), (8, 4), (13, 8), (22, 5), (28, 9), (37, 3), (40, 6), (47, 4)]
    for x0, h in skyline:  # warehouses on the quay
        c.fill(x0, 13 - h, x0 + 5, 12, FULL, 8, 0)
        for wy in range(13 - h + 1, 12, 2):
            c.put(x0 + 2, wy, "■", 14, 0)
    c.fill(0, 13, WIDTH - 1, 13, UPPER, 6, 1)  # quay edge
    for y in range(14, 24):  # water with the moon's reflection
        for x in range(WIDTH):
            wave = math.sin(x / 3.0 + y * 1.7)
            ch = LOWER if wave > 0.6 else (LIGHT if wave < -0.7 else " ")
            c.put(x, y, ch, 9, 1)
        for x in range(61 - (y - 14) // 3, 67 + (y - 14) // 3):
            if (x + y) % 3:
                c.put(x, y, "═" if (x + y) % 2 else "─", 14, 1)
    c.text(2, 22, "harbour lights", 11, 1)
    c.text(66, 23, "kestrel '93", 3, 1)
    return c


BIG = {
    "V": ["█   █", "█   █", "▐▌ ▐▌", " ▐█▌ ", "  █  "],
    "O": ["▄███▄", "█   █", "█   █", "█   █", "▀███▀"],
    "K": ["█  ▄▀", "█▄▀  ", "██   ", "█ ▀▄ ", "█   █"],
    "A": ["▄███▄", "█   █", "█████", "█   █", "█   █"],
    "R": ["████▄", "█   █", "████▀", "█  ▀▄", "█   █"],
    "T": ["█████", "  █  ", "  █  ", "  █  ", "  █  "],
}


def big_text(c, x, y, word, colours, scale=2):
    for letter in word:
        glyph = BIG[letter]
        for gy, row in enumerate(glyph):
            for gx, ch in enumerate(row):
                for sx in range(scale):
                    c.put(x + gx * scale + sx, y + gy, ch, colours[gy % len(colours)])
        x += 5 * scale + 2


def fire_logo():
    c = Canvas(20)
    rnd = random.Random(3)
    for y in range(12, 20):  # flames rising from the bottom, one colour pair a row
        fg, bg = (14 if y >= 17 else 12), (4 if y >= 15 else 0)
        for x in range(WIDTH):
            heat = (y - 12) / 7 + rnd.random() * 0.5
            ch = FULL if heat > 1.1 else DARK if heat > 0.8 else MEDIUM if heat > 0.5 else LIGHT if heat > 0.3 else " "
            c.put(x, y, ch, fg, bg)
    big_text(c, 16, 3, "VOK", [14, 14, 12, 12, 4], scale=3)
    c.fill(10, 10, 68, 10, "▀", 6, 0)
    c.centre(1, "·∙ ember fox presents ∙·", 12)
    c.centre(11, " the club logo, in flames ", 15, 4)
    c.text(64, 19, "ef!", 0, 4)
    return c


def mountains():
    c = Canvas(25)
    sky = [(0, 0, " "), (1, 0, LIGHT), (1, 0, MEDIUM), (9, 1, LIGHT), (9, 1, MEDIUM), (11, 1, LIGHT)]
    for y in range(14):
        fg, bg, ch = sky[min(y // 2, len(sky) - 1)]
        c.fill(0, y, WIDTH - 1, y, ch, fg, bg)
    peaks = [(12, 5), (33, 2), (55, 4), (72, 7)]
    for x in range(WIDTH):
        top = min(abs(x - px) * 1.1 + py for px, py in peaks)
        for y in range(int(top), 20):
            snow = y < top + 2 and top < 7
            c.put(x, y, FULL if snow else (DARK if (x + y) % 5 else MEDIUM), 15 if snow else 8, 0 if snow else 7)
    for y in range(20, 25):  # the pass: a road through green fields
        for x in range(WIDTH):
            c.put(x, y, LIGHT if (x * 7 + y) % 11 else MEDIUM, 10, 2)
        road = 36 - (y - 20) * 3
        c.fill(road, y, road + 6 + (y - 20) * 6, y, FULL, 6, 6)
    c.text(2, 1, "mountain pass", 15, 1)
    c.text(2, 2, "by quill", 7, 1)
    return c


def skyline():
    c = Canvas(30)
    for y in range(30):
        c.fill(0, y, WIDTH - 1, y, " " if y < 8 else (LIGHT if y < 16 else " "), 5, 0)
    rnd = random.Random(11)
    x = 0
    while x < WIDTH:
        w, h = rnd.randint(5, 9), rnd.randint(8, 22)
        colour, lit = rnd.choice([1, 5, 3]), rnd.choice([11, 13, 14])
        c.fill(x, 27 - h, x + w - 1, 26, " ", lit, colour)
        for wy in range(27 - h + 1, 26, 2):
            for wx in range(x + 1, x + w - 1, 2):
                if rnd.random() < 0.55:
                    c.put(wx, wy, "■", lit, colour)
        if rnd.random() < 0.4:
            c.put(x + w // 2, 26 - h, "╥", 12)
        x += w + 1
    c.fill(0, 27, WIDTH - 1, 27, "═", 13, 0)
    c.fill(0, 28, WIDTH - 1, 29, MEDIUM, 5, 0)
    for y, s in [(2, "╔═════════════════╗"), (3, "║  neon  skyline  ║"), (4, "╚═════════════════╝")]:
        c.text(4, y, s, 13)
    c.text(5, 5, "slate / vok 1994", 8)
    return c


def tiles():
    c = Canvas(22)
    greens = [(10, 2), (2, 0), (14, 2)]
    for y in range(22):
        fg, bg = greens[(y // 3) % 3]
        for x in range(WIDTH):
            u, v = (x // 2 + y) % 8, (x // 2 - y) % 8
            d = min(u, 8 - u) + min(v, 8 - v)
            ch = [FULL, DARK, MEDIUM, LIGHT, " "][min(d, 4)]
            c.put(x, y, ch, fg, bg)
    c.fill(24, 9, 54, 12, " ", 15, 0)
    c.text(25, 10, "  garden tiles by juniper   ", 10, 0)
    c.text(25, 11, "  ░▒▓ for the vok club ▓▒░   ", 2, 0)
    return c


def bbs_ad():
    c = Canvas(24)
    c.fill(3, 1, 75, 22, " ", 7, 1)
    c.text(3, 1, "╔" + "═" * 71 + "╗", 11, 1)
    for y in range(2, 22):
        c.put(3, y, "║", 11, 1)
        c.put(75, y, "║", 11, 1)
    c.text(3, 22, "╚" + "═" * 71 + "╝", 11, 1)
    big_text(c, 23, 3, "VOK", [15, 15, 11, 11, 3], scale=2)
    c.text(6, 10, "─" * 67, 3, 1)
    info = [
        ("nightjar's roost", 14),
        ("the owl that never sleeps", 7),
        ("", 7),
        ("4 nodes  ·  v.32bis  ·  1 gig of art", 15),
        ("home of the vok club art packs", 11),
        ("sysop: nightjar   co-sysop: static owl", 7),
        ("", 7),
        ("call tonight: +00 000 555 0199", 14),
    ]
    for i, (s, fg) in enumerate(info):
        c.centre(11 + i, s, fg, 1)
    c.text(6, 20, LIGHT + MEDIUM + DARK + FULL * 61 + DARK + MEDIUM + LIGHT, 9, 1)
    c.text(66, 23, "nj!vok", 8)
    return c


def lantern():
    c = Canvas(25)
    cx, cy = 39, 12
    for y in range(25):
        for x in range(WIDTH):
            d = math.hypot((x - cx) / 2.0, y - cy)
            if d < 3:
                c.put(x, y, FULL, 14, 6)
            elif d < 5:
                c.put(x, y, DARK, 14, 6)
            elif d < 7:
                c.put(x, y, MEDIUM, 6, 0)
            elif d < 9:
                c.put(x, y, LIGHT, 6, 0)
    c.fill(cx - 1, 2, cx + 1, 8, "│", 8, 0)
    c.text(cx - 3, 8, "▄███▄", 8)
    c.text(cx - 3, 16, "▀███▀", 8)
    rnd = random.Random(5)
    for _ in range(9):  # moths around the light
        a = rnd.random() * math.tau
        r = rnd.uniform(6, 11)
        x, y = int(cx + math.cos(a) * r * 2), int(cy + math.sin(a) * r)
        c.text(x - 1, y, "»■«", rnd.choice([7, 15, 8]), c.bg(x, y))
    c.text(2, 23, "lantern moths", 14)
    c.text(2, 24, "moth lantern for vok", 6)
    return c


def waves():
    c = Canvas(50)
    bands = [(1, 9), (9, 11), (11, 3), (3, 1), (1, 0)]
    for y in range(50):
        for x in range(WIDTH):
            level = math.sin(x / 7.0 + y / 5.0) + math.sin(x / 13.0 - y / 9.0)
            i = min(int((level + 2) * len(bands) / 4), len(bands) - 1)
            fg, bg = bands[i]
            frac = ((level + 2) * len(bands) / 4) % 1
            c.put(x, y, [LIGHT, MEDIUM, DARK, FULL][int(frac * 4)], fg, bg % 8)
    c.fill(26, 23, 52, 26, " ", 15, 0)
    c.text(28, 24, "static waves  80x50", 15, 0)
    c.text(28, 25, "static owl / vok '94", 8, 0)
    return c


SAMPLES = [
    ("KESTREL1.VOK", harbour, "Harbour Lights", "Kestrel", "19930611", ("A quiet night on the quay.",)),
    ("EMBERFOX.VOK", fire_logo, "Club Logo in Flames", "Ember Fox", "19930820", ()),
    ("QUILL-MT.VOK", mountains, "Mountain Pass", "Quill", "19931102", ()),
    ("SLATE-CT.VOK", skyline, "Neon Skyline", "Slate", "19940114", ("Thirty rows tall:", "try it with pausing on.")),
    ("JUNIPER.VOK", tiles, "Garden Tiles", "Juniper", "19940305", ()),
    ("NIGHTJAR.VOK", bbs_ad, "Nightjar's Roost BBS Advert", "Nightjar", "19940419", ()),
    ("MOTHLAMP.VOK", lantern, "Lantern Moths", "Moth Lantern", "19940602", ()),
    ("STATICWV.VOK", waves, "Static Waves for the Tall Mode", "Static Owl", "19940730", ()),
]


def main():
    for name, draw, title, author, date, comments in SAMPLES:
        canvas = draw()
        with open(name, "wb") as f:
            f.write(sauce(canvas.encode(), title, author, date, canvas.rows, comments))


if __name__ == "__main__":
    main()
