// The VGA 8x16 font by Unicode character: the glyphs of CP437, of the common
// DOS code pages (737, 775, 850, 852, 855, 857, 858, 860-866, 869) and of
// Latin-1 (the Amiga's set), plus what else the source fonts draw; a
// character the font lacks is drawn as a box, so a missing glyph shows.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vok {

// 16 rows from the top, a byte a row, the leftmost pixel the high bit.
using GlyphRows = std::array<std::uint8_t, 16>;

// One glyph of the table: rows 0-7 and rows 8-15, row 0 the highest byte.
struct VgaGlyph {
    char32_t ch;
    std::uint64_t top;
    std::uint64_t bottom;
};

// Sorted by character (generated from the console fonts by tools/vga_font).
std::span<const VgaGlyph> vga_glyph_table();

// Whether the font draws `ch` (else vga_glyph gives the box).
bool vga_font_has(char32_t ch);
GlyphRows vga_glyph(char32_t ch);

// What a character the font lacks looks like: a hollow box.
inline constexpr GlyphRows kMissingGlyph = {0x00, 0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42,
                                            0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00, 0x00};

} // namespace vok
