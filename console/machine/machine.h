// The emulated PC display: colour text page cell memory (80 columns, up to 50
// rows, character byte then attribute byte), the row count of the text mode,
// the hardware cursor and its shape, and the 256 DAC registers of 6-bit RGB.
#pragma once

#include "colour.h"
#include "machine/cell.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vok {

inline constexpr int kColumns = 80;
inline constexpr int kMaxRows = 50;
inline constexpr std::size_t kCellMemoryBytes = kColumns * kMaxRows * 2;
inline constexpr std::size_t kPageBytes = 4000; // one 80x25 page

// hidden: start/end pair 0x2607; normal: lines 5-6 (0x0506); standard: the
// shape a mode switch gives (shown, the terminal's own default style).
enum class CursorShape { hidden, normal, standard };

class Machine {
public:
    Machine();

    int rows() const { return rows_; }
    // Switching the row count blanks nothing: the console decides what a mode switch clears.
    void set_rows(int rows) { rows_ = rows == 50 ? 50 : 25; }

    Cell cell(int col, int row) const; // absolute, 1-based
    void put(int col, int row, Cell cell);
    std::uint8_t* memory() { return memory_.data(); }
    const std::uint8_t* memory() const { return memory_.data(); }
    // Bytes of cell memory that the current mode shows.
    std::size_t visible_bytes() const { return static_cast<std::size_t>(rows_) * kColumns * 2; }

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
    std::array<std::uint8_t, kCellMemoryBytes> memory_{};
    int rows_ = 25;
};

} // namespace vok
