// The colours a cell shows: the one rule the renderer, the print writer and
// the tools follow. A character shows its foreground unless it is empty
// (space, NUL, no-break space) and its background unless it is a full block. Without iCE
// colours bit 7 of the attribute blinks and the background is one of the dark
// eight; with them bit 7 is the bright half of the background. An exact
// colour never blinks, whatever the iCE mode: a cell with an exact background
// keeps bit 7 as the bright half of its 16-colour stand-in, and one with only
// an exact foreground ignores bit 7.
#pragma once

#include "art_cell.h"

#include <array>
#include <concepts>
#include <cstdint>

namespace vok {

// Characters only: a byte is no character until its set says which.
constexpr bool shows_foreground(std::same_as<char32_t> auto ch) { return ch != U'\0' && ch != U' ' && ch != U'\u00A0'; }
constexpr bool shows_background(std::same_as<char32_t> auto ch) { return ch != U'\u2588'; }

struct CellLook {
    std::uint8_t fg_index = 7; // attribute colour 0-15, through the palette
    std::uint8_t bg_index = 0; // 8-15 only with iCE colours or an exact colour
    ExactColour fg{};          // stands in for fg_index where exact
    ExactColour bg{};
    bool blink = false;
    bool shows_fg = true; // whether the glyph shows the colour at all
    bool shows_bg = true;
    constexpr bool operator==(const CellLook&) const = default;

    // The colours as RGB, the attribute's through `palette`.
    constexpr Rgb8 fg_rgb(const std::array<Rgb8, 16>& palette) const { return fg.exact() ? fg.rgb : palette[fg_index]; }
    constexpr Rgb8 bg_rgb(const std::array<Rgb8, 16>& palette) const { return bg.exact() ? bg.rgb : palette[bg_index]; }
};

constexpr CellLook look_of(const ArtCell& cell, bool ice_colours) {
    const bool bright_bg = ice_colours || cell.bg.exact();
    CellLook look;
    look.fg_index = static_cast<std::uint8_t>(cell.attr & 15);
    look.bg_index = static_cast<std::uint8_t>(bright_bg ? cell.attr >> 4 : (cell.attr >> 4) & 7);
    look.fg = cell.fg;
    look.bg = cell.bg;
    look.blink = !bright_bg && !cell.fg.exact() && (cell.attr & 0x80) != 0;
    look.shows_fg = shows_foreground(cell.ch);
    look.shows_bg = shows_background(cell.ch);
    return look;
}
constexpr CellLook look_of(std::same_as<char32_t> auto ch, std::uint8_t attr, bool ice_colours) {
    return look_of(ArtCell{ch, attr, {}, {}}, ice_colours);
}

} // namespace vok
