// The emulated PC display: the colour text page (80 columns, the 25 or 50
// rows of the text mode, a CP437 character byte and a VGA attribute byte a
// cell), the hardware cursor and its shape, and the 256 DAC registers of
// 6-bit RGB. The page is kept as an art canvas, so that the console's writes
// and the ANSI driver's land in the same cells.
#pragma once

#include "art_canvas.h"
#include "colour.h"
#include "machine/cell.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vok {

inline constexpr int kColumns = 80;
inline constexpr std::size_t kPageBytes = 4000; // one 80x25 page of character and attribute bytes

// hidden: start/end pair 0x2607; normal: lines 5-6 (0x0506); standard: the
// shape a mode switch gives (shown, the terminal's own default style).
enum class CursorShape { hidden, normal, standard };

class Machine {
public:
    Machine();

    int rows() const { return page_.rows(); }
    // The rows that stay keep their cells, rows added are blank; the console
    // decides what a mode switch clears.
    void set_rows(int rows) { page_.set_rows(rows == 50 ? 50 : 25); }

    // Absolute, 1-based, inside the mode's rows.
    Cell cell(int col, int row) const;
    void put(int col, int row, Cell cell);
    // The cell memory as bytes from the top-left cell on (character, then
    // attribute), inside the mode's rows.
    std::uint8_t byte(std::size_t at) const;
    void set_byte(std::size_t at, std::uint8_t value);
    // The page as the ANSI driver draws on it, each byte as its CP437
    // character (byte 0 as U+0000, so that it stays apart from the space);
    // a character the driver draws that CP437 lacks reads back as '?'. The
    // PC's cells have no exact colours: they are shown by their attributes,
    // which the driver gives as stand-ins. The page's cursor and iCE mode are
    // the driver's while it draws.
    ArtCanvas& page() { return page_; }
    const ArtCanvas& page() const { return page_; }

    ScreenPos cursor{1, 1}; // absolute
    CursorShape cursor_shape = CursorShape::standard;
    std::array<Rgb6, 256> dac{};
    // The VGA's blink disable: bit 7 of an attribute selects the background
    // colours 8-15 instead of blinking (iCE colours). A mode switch clears it.
    bool ice_colours = false;

    // VGA text-mode attribute mapping: colours 0-5 use registers 0-5, 6 uses 20,
    // 7 uses 7, and 8-15 use 56-63.
    static std::uint8_t dac_index_of_colour(int colour);
    // The register values the VGA BIOS loads for a colour text mode.
    static Rgb6 default_register(int index);

private:
    ArtCanvas page_{kColumns, 25};
};

} // namespace vok
