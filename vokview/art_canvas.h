// The whole picture an art file draws, without a terminal: the file's art
// (cut at its first 0x1A and at its SAUCE trailer, lines ended by CR, CR LF
// or a lone LF, exactly as the file display plays it) run through the ANSI
// driver on an in-memory screen of the view mode's height, with an unbounded
// scrollback as the driver's sink. The canvas is every row that scrolled off the top,
// oldest first, followed by the screen's rows down to the last one that
// shows anything (a row shows nothing when each of its cells is a space, NUL
// or 0xFF on a black background); rows that a clear screen wiped are not part
// of it. Used to print art as text.
#pragma once

#include "machine/cell.h"
#include "machine/machine.h"
#include "settings_line.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vok {

struct ArtCanvas {
    int rows = 0;
    std::vector<Cell> cells; // rows x 80, the top row first
    // iCE colours at the end of the art (the record's flag, then ESC[?33h and
    // ESC[?33l): bit 7 of an attribute is a bright background, not blink.
    bool ice_colours = false;

    Cell at(int col, int row) const { // 1-based
        return cells[static_cast<std::size_t>((row - 1) * 80 + (col - 1))];
    }
};

// A cell's colours as a screen shows them: foreground 0-15, background 0-15
// (8-15 only with iCE colours), and blink.
struct CellColours {
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool blink = false;
    constexpr bool operator==(const CellColours&) const = default;
};
constexpr CellColours resolve_colours(std::uint8_t attr, bool ice_colours) {
    if (ice_colours) return {static_cast<std::uint8_t>(attr & 15), static_cast<std::uint8_t>(attr >> 4), false};
    return {static_cast<std::uint8_t>(attr & 15), static_cast<std::uint8_t>((attr >> 4) & 7), (attr & 0x80) != 0};
}

// The last row (1-based) of the machine's screen that shows anything, 0 when
// none does. Nothing shows in a cell whose glyph is empty and whose background
// is black: rows the screen scrolled in, or that the art left, in such cells
// are not part of the picture whatever their foreground.
int last_shown_row(const Machine& machine);

// `file` is the whole file, trailer and all. Every row that scrolled off is
// kept, however many (the display's scrollback bound does not apply), so the
// canvas is as tall as the art.
ArtCanvas draw_art(std::span<const std::uint8_t> file, ViewMode mode = kView80x25);

// The same for the file at `path`; throws std::system_error with the errno
// value when it cannot be read.
ArtCanvas draw_art_file(const std::string& path, ViewMode mode = kView80x25);

} // namespace vok
