// A picture whole: rows of art cells at one width, its 16 attribute colours
// and whether attribute bit 7 is a bright background (iCE) or blink. The
// loaders of the formats with no cursor codes build it through a cell cursor
// that wraps at the width and stops at the size limit; art played through the
// ANSI driver is collected into one for tests, with the iCE mode of each row.
#pragma once

#include "art_canvas.h"
#include "art_cell.h"
#include "charset.h"
#include "colour.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vok {

// At most this many cells are kept (64 MB of cells): a file that asks for more
// is cut there and says so, so a few bytes of run-length data cannot fill memory.
inline constexpr std::size_t kMaxArtCells = std::size_t{4} << 20;

// The 16 attribute colours by attribute colour number (blue is 1, red is 4),
// as the canvas takes them.
using ArtPalette = std::array<Rgb8, 16>;

// 16 colours of three bytes each, 6 bits a component (higher bits ignored),
// scaled to 8 bits as the DAC shows them.
ArtPalette palette_from_6bit(std::span<const std::uint8_t> bytes);

struct ArtImage {
    int width = 80;
    std::vector<ArtCell> cells; // row by row, whole rows
    ArtPalette palette = kVgaAttributePalette;
    bool ice_colours = false; // attribute bit 7 is a bright background, not blink
    // Art played through the driver, where ESC[?33h/l may change the mode on
    // the way: the mode as each row left the canvas. Empty: every row in ice_colours.
    std::vector<bool> row_ice_colours;
    bool cut = false; // the file asked for more than kMaxArtCells

    int rows() const { return width > 0 ? static_cast<int>(cells.size() / static_cast<std::size_t>(width)) : 0; }
    // Row `r`, 0-based, as every index into stored rows is.
    std::span<const ArtCell> row(int r) const {
        return std::span(cells).subspan(static_cast<std::size_t>(r) * static_cast<std::size_t>(width),
                                        static_cast<std::size_t>(width));
    }
    bool ice_colours_of(int r) const {
        return row_ice_colours.empty() ? ice_colours : row_ice_colours[static_cast<std::size_t>(r)];
    }
};

// What a loader gives: the picture, or why the file is not one (then the
// image is empty).
struct ArtLoad {
    ArtImage image;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Places cells left to right from the top-left corner, wrapping at the width;
// rows are added as the cursor reaches them, blank (a space, light grey on
// black) where nothing was put. Past kMaxArtCells nothing more is placed.
class CellCursor {
public:
    explicit CellCursor(int width) : width_(width) {}
    // False once the limit is reached.
    bool put(const ArtCell& cell);
    // To a 0-based row and column; false, and the cursor stays, outside the
    // width or the limit.
    bool move_to(std::size_t row, std::size_t column);
    // Room for this many cells (at most the limit), so placing them does not reallocate.
    void reserve(std::size_t cells);
    // The cells so far, in whole rows, into `image` (width and cut too).
    void finish(ArtImage& image);

private:
    int width_;
    std::size_t row_ = 0, column_ = 0;
    std::vector<ArtCell> cells_;
    bool cut_ = false;
};

// Character and attribute pairs from the first byte on, `width` cells a row;
// an odd last byte is dropped.
void put_cell_pairs(CellCursor& cursor, std::span<const std::uint8_t> pairs, const ByteCharacters& characters);

} // namespace vok
