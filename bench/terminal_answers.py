"""A terminal's answers to the queries the programs send at start-up.

The cursor position (always the top left), the device attributes of a VT220
with colour, and "set" for every mode asked about: what an xterm says, enough
for the programs to take the terminal as answering.
"""

import re

QUERIES = re.compile(rb"\x1b\[6n|\x1b\[0?c|\x1b\[\?(\d+)\$p")


def answer(match):
    """The bytes a terminal sends back for one match of QUERIES."""
    if match.group(0) == b"\x1b[6n":
        return b"\x1b[1;1R"
    if match.group(0).endswith(b"c"):
        return b"\x1b[?62;22c"
    return b"\x1b[?" + match.group(1) + b";2$y"
