// Looking a character up in the sorted glyph table.
#include "vga_font.h"

#include <algorithm>

namespace vok {
namespace {

// Finds a glyph by binary search, which relies on the table being sorted by character, and unpacks
// its two 64-bit halves into 16 row bytes.
const VgaGlyph* find_glyph(char32_t ch) {
    const auto table = vga_glyph_table();
    const auto it =
        std::lower_bound(table.begin(), table.end(), ch, [](const VgaGlyph& g, char32_t c) { return g.ch < c; });
    return it != table.end() && it->ch == ch ? &*it : nullptr;
}

} // namespace

bool vga_font_has(char32_t ch) { return find_glyph(ch) != nullptr; }

GlyphRows vga_glyph(char32_t ch) {
    const VgaGlyph* glyph = find_glyph(ch);
    if (!glyph) return kMissingGlyph;
    GlyphRows rows{};
    for (std::size_t i = 0; i < 8; ++i) {
        // Row 0 is shifted down by 56 bits and row 7 by 0; the cast keeps the low 8.
        rows[i] = static_cast<std::uint8_t>(glyph->top >> (56 - 8 * i));
        rows[i + 8] = static_cast<std::uint8_t>(glyph->bottom >> (56 - 8 * i));
    }
    return rows;
}

} // namespace vok
