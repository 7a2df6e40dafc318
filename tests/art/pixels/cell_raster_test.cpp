// Cells into pixels against literal blocks: a glyph's 8x16 and 9x16 block in
// its two colours, the ninth column of the line-drawing characters, the 6/5
// stretch row by row, and the colours an art cell resolves to (iCE, blink,
// exact 24-bit and 256 colours, a picture's own palette).
#include "art_loaders.h"
#include "pixel_pictures.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

using test::block;
using test::draw;

constexpr Rgb8 kInk{255, 255, 85};
constexpr Rgb8 kPaper{0, 0, 170};

const std::vector<std::string> kLetterA = {
    ".........", ".........", "...#.....", "..###....", ".##.##...", "##...##..", "##...##..", "#######..",
    "##...##..", "##...##..", "##...##..", "##...##..", ".........", ".........", ".........", ".........",
};

TEST(CellRaster, AGlyphIsItsBlockInItsTwoColours) {
    const RgbImage eight = draw({{{U'A', kInk, kPaper}}});
    ASSERT_EQ(eight.width, 8);
    ASSERT_EQ(eight.height, 16);
    std::vector<std::string> a8;
    for (const auto& row : kLetterA)
        a8.push_back(row.substr(0, 8));
    EXPECT_EQ(block(eight, 0, 0, 8, 16, kInk, kPaper), a8);

    const RgbImage nine = draw({{{U'A', kInk, kPaper}, {U'A', kPaper, kInk}}}, {.nine_columns = true});
    ASSERT_EQ(nine.width, 18);
    EXPECT_EQ(block(nine, 0, 0, 9, 16, kInk, kPaper), kLetterA);
    EXPECT_EQ(block(nine, 9, 0, 9, 16, kPaper, kInk), kLetterA) << "the second cell, colours swapped";
}

TEST(CellRaster, TheNinthColumnRepeatsTheEighthOnlyForLineDrawing) {
    struct Case {
        char32_t ch;
        bool repeats;
    };
    const Case cases[] = {
        {U'\u2500', true},  // ─ CP437 0xC4
        {U'\u2514', true},  // └ 0xC0, the first
        {U'\u2580', true},  // ▀ 0xDF, the last
        {U'\u2590', true},  // ▐ 0xDE
        {U'\u2588', true},  // █ 0xDB
        {U'\u2591', false}, // ░ 0xB0, below the range
        {U'\u2592', false}, // ▒ 0xB1, lit in the eighth column on every other row
        {U'\u2593', false}, // ▓ 0xB2
        {U'M', false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repeats_eighth_column(c.ch), c.repeats) << std::hex << static_cast<std::uint32_t>(c.ch);
        const RgbImage image = draw({{{c.ch, kInk, kPaper}}}, {.nine_columns = true});
        bool lit_eighth = false;
        for (int y = 0; y < 16; ++y) {
            const Rgb8 eighth = image.at(7, y);
            lit_eighth |= eighth == kInk;
            EXPECT_EQ(image.at(8, y), c.repeats ? eighth : kPaper)
                << std::hex << static_cast<std::uint32_t>(c.ch) << " row " << y;
        }
        if (c.ch != U'M') {
            EXPECT_TRUE(lit_eighth) << std::hex << static_cast<std::uint32_t>(c.ch) << ": the case shows nothing";
        }
    }
}

TEST(CellRaster, TheLegacyAspectStretchesTo4By3) {
    constexpr Rgb8 top{250, 0, 0}, bottom{0, 0, 100};
    // ▀ is rows 0-6 in this font, the rest the bottom colour.
    struct Case {
        const char* name;
        bool nine;
        int height; // 16 rows stretched, the last row covered in part
        int mixed;  // the one row of both colours
        Rgb8 mix;
    };
    for (const Case& c : {Case{"8 pixels: 6/5", false, 20, 8, {100, 0, 60}},     // 2/5 top, 3/5 bottom
                          Case{"9 pixels: 27/20", true, 22, 9, {113, 0, 55}}}) { // 9/20 top, 11/20 bottom
        const RgbImage image = draw({{{U'\u2580', top, bottom}}}, {c.nine, true});
        ASSERT_EQ(image.height, c.height) << c.name;
        for (int y = 0; y < image.height; ++y) {
            const Rgb8 want = y < c.mixed ? top : y == c.mixed ? c.mix : bottom;
            EXPECT_EQ(image.at(3, y), want) << c.name << " row " << y;
        }
    }
    // Whole rows of one colour stay exact, whatever the phase of the stretch.
    const RgbImage tall =
        draw({{{U' ', top, top}}, {{U' ', bottom, bottom}}, {{U' ', top, top}}}, {.legacy_aspect = true});
    ASSERT_EQ(tall.height, 58);
    for (const auto& [y, want] :
         std::vector<std::pair<int, Rgb8>>{{0, top}, {18, top}, {20, bottom}, {37, bottom}, {39, top}, {57, top}})
        EXPECT_EQ(tall.at(0, y), want) << "row " << y;

    EXPECT_EQ(picture_pixels(80, 25, {}), (PixelSize{640, 400}));
    EXPECT_EQ(picture_pixels(80, 25, {.legacy_aspect = true}), (PixelSize{640, 480}));
    EXPECT_EQ(picture_pixels(80, 25, {true, true}), (PixelSize{720, 540}));
}

// The colours of an art cell, through the one colour rule and the art's palette.
TEST(PixelCell, AttributesIceBlinkAndExactColours) {
    const auto& vga = kVgaAttributePalette;
    struct Case {
        const char* name;
        ArtCell cell;
        bool ice;
        PixelCell want;
    };
    const Case cases[] = {
        {"light grey on black", {'A', 0x07, {}, {}}, false, {U'A', {170, 170, 170}, {0, 0, 0}}},
        {"bit 7 blinks without iCE: drawn on, dark background",
         {'A', 0xCF, {}, {}},
         false,
         {U'A', {255, 255, 255}, {170, 0, 0}}},
        {"bit 7 with iCE: bright background", {'A', 0xCF, {}, {}}, true, {U'A', {255, 255, 255}, {255, 85, 85}}},
        {"yellow on blue", {U'\u2591', 0x1E, {}, {}}, false, {U'\u2591', {255, 255, 85}, {0, 0, 170}}},
        {"exact 24-bit colours",
         {'x', 0x07, ExactColour::of_rgb({1, 2, 3}), ExactColour::of_rgb({250, 251, 252})},
         false,
         {U'x', {1, 2, 3}, {250, 251, 252}}},
        {"an exact background keeps bit 7 as brightness",
         {'x', 0x87, {}, ExactColour::of_index(196)},
         false,
         {U'x', {170, 170, 170}, {255, 0, 0}}},
        {"256-colour foreground", {'x', 0x07, ExactColour::of_index(21), {}}, false, {U'x', {0, 0, 255}, {0, 0, 0}}},
        {"a blank shows no foreground", {U'\u00A0', 0x4E, {}, {}}, false, {U' ', {255, 255, 85}, {170, 0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel_cell(c.cell, c.ice, vga), c.want) << c.name;
}

TEST(PixelCell, AnXbinPaletteColoursItsCells) {
    // Colour 1 is (63, 0, 32) and colour 2 (0, 21, 63) in 6 bits; the rest black.
    std::string palette(48, '\0');
    palette.replace(3, 6, std::string("\x3f\x00\x20\x00\x15\x3f", 6));
    const std::string file = std::string("XBIN\x1a\x01\x00\x01\x00\x10\x01", 11) + palette + "\xdb\x21";
    const ArtLoad load = load_xbin(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    ASSERT_TRUE(load.ok()) << load.error;
    const PixelCell cell = pixel_cell(load.image.row(0)[0], load.image.ice_colours, load.image.palette);
    EXPECT_EQ(cell, (PixelCell{U'\u2588', {255, 0, 129}, {0, 85, 255}}));
    const RgbImage image = draw({{cell}});
    EXPECT_EQ(image.at(0, 0), (Rgb8{255, 0, 129}));
}

} // namespace
} // namespace vok
