#!/usr/bin/env python3
"""A PNG's size and the colours of some of its pixels, for literal checks.

Use: png_pixels.py FILE.png [X,Y]...
Prints "WIDTHxHEIGHT", then the colour of each pixel asked for as rrggbb,
all on one line separated by spaces.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_cells import read_png  # noqa: E402

width, height, rows = read_png(sys.argv[1])
out = [f"{width}x{height}"]
for point in sys.argv[2:]:
    x, y = (int(v) for v in point.split(","))
    out.append("%02x%02x%02x" % rows[y][x])
print(" ".join(out))
