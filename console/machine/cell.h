// One screen cell as the text page stores it: a CP437 character byte followed
// by a VGA attribute byte; and a 1-based screen position (column, row).
#pragma once

#include <cstdint>

namespace vok {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    constexpr bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 2);

struct ScreenPos {
    int col = 1;
    int row = 1;
    constexpr bool operator==(const ScreenPos&) const = default;
};

// Attribute byte: background x 16 + foreground, bit 7 blink.
constexpr std::uint8_t make_attr(int foreground, int background) {
    return static_cast<std::uint8_t>((background & 7) << 4 | (foreground & 15));
}
constexpr int attr_foreground(std::uint8_t attr) { return attr & 15; }
constexpr int attr_background(std::uint8_t attr) { return (attr >> 4) & 7; }
constexpr bool attr_blink(std::uint8_t attr) { return (attr & 0x80) != 0; }

} // namespace vok
