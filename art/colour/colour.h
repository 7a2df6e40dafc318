// Colour values and terminal sizes, the small types the emulated display, the
// renderer and the terminal's capabilities share: a 6-bit DAC colour, an
// 8-bit terminal colour, how many colours a terminal takes, and its size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vok {

// A DAC register: three 6-bit components.
struct Rgb6 {
    std::uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Rgb6&) const = default;
};

// A colour as a terminal takes it: three 8-bit components.
struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Rgb8&) const = default;
};

// A 6-bit DAC value at terminal strength (v * 255 / 63).
constexpr Rgb8 to_rgb8(Rgb6 c) {
    auto up = [](std::uint8_t v) { return static_cast<std::uint8_t>((v & 63) * 255 / 63); };
    return {up(c.r), up(c.g), up(c.b)};
}

// How a terminal takes colours: 24-bit, the 256-colour cube and grey ramp
// (never the theme's colours 0-15), or the 16 basic colours.
enum class ColourDepth { direct, indexed256, basic16 };

// The 16 basic colours at the strength a VGA shows them, in ANSI order (black,
// red, green, yellow, blue, magenta, cyan, white, then the bright ones).
inline constexpr std::array<Rgb8, 16> kVgaBasicPalette = {{
    {0, 0, 0},
    {170, 0, 0},
    {0, 170, 0},
    {170, 85, 0},
    {0, 0, 170},
    {170, 0, 170},
    {0, 170, 170},
    {170, 170, 170},
    {85, 85, 85},
    {255, 85, 85},
    {85, 255, 85},
    {255, 255, 85},
    {85, 85, 255},
    {255, 85, 255},
    {85, 255, 255},
    {255, 255, 255},
}};

// The PC's order of the eight colours (blue is bit 0, red bit 2) and the
// ANSI one (red is 1, blue 4) map onto each other by one table both ways.
inline constexpr std::array<std::uint8_t, 8> kPcAnsiColourSwap = {0, 4, 2, 6, 1, 5, 3, 7};

// The levels of each channel in the 6x6x6 cube of the 256-colour palette.
inline constexpr std::array<std::uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The 8-bit value a 256-colour index stands for: 0-15 the basic colours as a
// VGA shows them, then the cube and the grey ramp.
constexpr Rgb8 indexed256_value(std::uint8_t index) {
    if (index >= 232) {
        const auto v = static_cast<std::uint8_t>(8 + (index - 232) * 10);
        return {v, v, v};
    }
    if (index < 16) return kVgaBasicPalette[index];
    const int i = index - 16;
    return {kCubeLevels[static_cast<std::size_t>(i / 36)], kCubeLevels[static_cast<std::size_t>(i / 6 % 6)],
            kCubeLevels[static_cast<std::size_t>(i % 6)]};
}

// The one distance every "nearest colour" is chosen by (the ANSI driver's
// 16-colour stand-ins, the pen's 256-colour match, --print): a weighted RGB
// distance, the "redmean" approximation. Green counts about twice as much as
// red and blue, and the weights of red and blue shift with how red the two
// colours are, which follows the eye closely enough to pick among a palette,
// in integers and without a colour space conversion.
constexpr int colour_distance(Rgb8 a, Rgb8 b) {
    const int rmean = (a.r + b.r) / 2;
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return (((512 + rmean) * dr * dr) >> 8) + 4 * dg * dg + (((767 - rmean) * db * db) >> 8);
}

// The index of the entry of `palette` nearest to c; the first of equals.
template <std::size_t N> constexpr std::size_t nearest_in(Rgb8 c, const std::array<Rgb8, N>& palette) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < N; ++i)
        if (colour_distance(c, palette[i]) < colour_distance(c, palette[best])) best = i;
    return best;
}

struct TerminalSize {
    int columns = 80;
    int rows = 25;
};

// The smallest terminal the programs run on: 80 columns and 24 rows, the size
// most terminals open at; there the view of the 25-row screen follows the
// cursor.
inline constexpr TerminalSize kLeastTerminal{80, 24};
constexpr bool too_small(TerminalSize size) {
    return size.columns < kLeastTerminal.columns || size.rows < kLeastTerminal.rows;
}

} // namespace vok
