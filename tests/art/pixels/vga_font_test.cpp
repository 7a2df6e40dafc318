// The font covers every character of the code pages art is drawn in, draws
// a box for a character it lacks, and matches its glyph table's order.
#include "cp437.h"
#include "vga_font.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vok {
namespace {

TEST(VgaFont, CoversCp437AndLatin1) {
    for (int b = 0; b < 256; ++b)
        EXPECT_TRUE(vga_font_has(cp437_to_unicode(static_cast<std::uint8_t>(b)))) << "CP437 " << b;
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        EXPECT_TRUE(vga_font_has(c)) << "Latin-1 " << static_cast<int>(c);
    // A few of the other DOS code pages' letters: Greek, Cyrillic, Hebrew, Baltic, Turkish.
    for (char32_t c : {U'\u03A9', U'\u0416', U'\u05D0', U'\u0172', U'\u011F', U'\u0131', U'\u20AC'})
        EXPECT_TRUE(vga_font_has(c)) << std::hex << static_cast<int>(c);
}

TEST(VgaFont, AMissingCharacterIsABox) {
    for (char32_t c : {U'\u4E00', U'\uFFFD', U'\U0001F600', char32_t{0x110000}}) {
        EXPECT_FALSE(vga_font_has(c));
        EXPECT_EQ(vga_glyph(c), kMissingGlyph);
    }
    EXPECT_EQ(vga_glyph(U' '), GlyphRows{});
    GlyphRows full;
    full.fill(0xFF);
    EXPECT_EQ(vga_glyph(U'\u2588'), full);
    const auto table = vga_glyph_table();
    EXPECT_TRUE(std::adjacent_find(table.begin(), table.end(),
                                   [](const VgaGlyph& a, const VgaGlyph& b) { return a.ch >= b.ch; }) == table.end())
        << "sorted, each character once";
}

} // namespace
} // namespace vok
