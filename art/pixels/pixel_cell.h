// A cell as the pixels draw it: one character and the two colours it shows,
// resolved from an art cell by the one colour rule (cell_look.h) through the
// art's palette. Blink is drawn in its "on" phase; a glyph that shows no
// foreground draws as a space, so its colour never matters.
#pragma once

#include "art_cell.h"
#include "cell_look.h"
#include "colour.h"

#include <array>

namespace vok {

struct PixelCell {
    char32_t ch = U' ';
    Rgb8 fg{170, 170, 170};
    Rgb8 bg{};
    constexpr bool operator==(const PixelCell&) const = default;
};

// Where an art cell becomes a pixel cell: its colours by the one cell rule.
inline PixelCell pixel_cell(const ArtCell& cell, bool ice_colours, const std::array<Rgb8, 16>& palette) {
    const CellLook look = look_of(cell, ice_colours);
    return {look.shows_fg ? cell.ch : U' ', look.fg_rgb(palette), look.bg_rgb(palette)};
}

} // namespace vok
