// The picture loaders on hand-built files, checked cell by cell: BIN at 40
// and 160 columns, XBin raw and compressed with and without its palette and
// font, ADF's palette registers, IDF runs, TundraDraw positions and colours,
// and the faults each refuses.
#include "art_loaders.h"
#include "format_bytes.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::test;

namespace {

// Pairs of the glyphs of `text`, each with the attribute of the same index in `attrs`.
std::string pairs(std::string_view text, std::string_view attrs) {
    std::string out;
    // The text sets the count, so attrs must be at least as long; operator[] of string_view does
    // not check. An attribute of 0 cannot come from a bare literal, whose view would end at the
    // NUL.
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        out += attrs[i];
    }
    return out;
}

// The flags used in these tests are 0x01 palette, 0x02 font, 0x04 compressed cells, 0x08 non-blink
// and 0x10 a font of 512 characters. What they announce follows the eleven header bytes in the
// order palette, font, cells.
std::string xbin_header(unsigned width, unsigned height, unsigned font_height, unsigned flags) {
    return std::string("XBIN\x1a") + le16(width) + le16(height) + static_cast<char>(font_height) +
           static_cast<char>(flags);
}

// 16 colours whose component values are 10 + the colour's index, then 30 +, then 40 +.
std::string palette48() {
    std::string p;
    for (int i = 0; i < 16; ++i)
        p += {static_cast<char>(10 + i), static_cast<char>(30 + i), static_cast<char>(40 + i)};
    return p;
}

Rgb8 palette48_entry(int i) {
    return to_rgb8(
        {static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(30 + i), static_cast<std::uint8_t>(40 + i)});
}

} // namespace

TEST(BinLoader, PairsFillRowsAtTheGivenWidth) {
    // Eighty cells make two rows of 40, and i % 40 gives both rows the same glyphs, so row 1 must
    // start again at '0' and end at '0' + 39.
    std::string forty;
    for (int i = 0; i < 80; ++i)
        forty += pairs(std::string(1, static_cast<char>('0' + i % 40)), "\x1e");
    const auto a = load_bin(bytes(forty), 40, false);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.image.rows(), 2);
    EXPECT_EQ(row_glyphs(a.image, 1).substr(0, 3), "012");
    EXPECT_EQ(a.image.row(1)[39].ch, U'0' + 39);
    EXPECT_EQ(a.image.row(1)[39].attr, 0x1e);

    // 161 cells and an odd byte at 160 columns: a second row padded with blanks.
    std::string wide;
    // The attribute counts the cells: 159 in the last cell of row 0 and 160 in the first of row 1.
    // The stray z after them has no attribute and makes no cell.
    for (int i = 0; i < 161; ++i)
        wide += pairs("x", std::string(1, static_cast<char>(i)));
    wide += 'z';
    const auto b = load_bin(bytes(wide), 160, true);
    ASSERT_TRUE(b.ok());
    EXPECT_TRUE(b.image.ice_colours);
    ASSERT_EQ(b.image.rows(), 2);
    EXPECT_EQ(b.image.row(0)[159].attr, 159);
    EXPECT_EQ(b.image.row(1)[0], (ArtCell{'x', 160}));
    EXPECT_EQ(b.image.row(1)[1], ArtCell{});
    EXPECT_EQ(b.image.palette, kVgaAttributePalette);

    for (const int width : {0, -2, 1025})
        EXPECT_FALSE(load_bin(bytes(forty), width, false).ok()) << width;
    // The upper limit itself is allowed, and 80 cells that fill only part of one row are no fault.
    EXPECT_TRUE(load_bin(bytes(forty), 1024, false).ok());
}

TEST(XbinLoader, RawCellsWithAndWithoutPaletteAndFont) {
    const std::string cells = pairs("abcdef", "\x01\x02\x83\x0c\x1f\xff");
    struct Case {
        const char* what;
        std::string file;
        bool own_palette, ice;
    };
    // A font takes 256 bytes for each pixel of glyph height: 512 at height 2, 256 at height 1. Its
    // filler would show up as glyphs if it were not skipped. The bare file names a height of 16
    // without the font flag, so its cells follow the header directly.
    const Case cases[] = {
        {"bare", xbin_header(3, 2, 16, 0x00) + cells, false, false},
        {"palette", xbin_header(3, 2, 16, 0x01) + palette48() + cells, true, false},
        {"font of 2-pixel glyphs, skipped", xbin_header(3, 2, 2, 0x02) + std::string(512, '\xAA') + cells, false,
         false},
        {"palette, font and non-blink", xbin_header(3, 2, 1, 0x0B) + palette48() + std::string(256, '\x55') + cells,
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto load = load_xbin(bytes(c.file));
        ASSERT_TRUE(load.ok()) << load.error;
        EXPECT_EQ(load.image.width, 3);
        ASSERT_EQ(load.image.rows(), 2);
        EXPECT_EQ(row_glyphs(load.image, 0) + row_glyphs(load.image, 1), "abcdef");
        EXPECT_EQ(row_attrs(load.image, 0) + row_attrs(load.image, 1), "0102830c1fff");
        EXPECT_EQ(load.image.ice_colours, c.ice);
        EXPECT_EQ(load.image.palette[5], c.own_palette ? palette48_entry(5) : kVgaAttributePalette[5]);
    }
}

TEST(XbinLoader, PaletteValuesAreSixBitScaledToEight) {
    std::string palette = palette48();
    palette[0] = '\xFF'; // only the low six bits count
    const auto load = load_xbin(bytes(xbin_header(1, 1, 16, 0x01) + palette + "a\x07"));
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.image.palette[0], to_rgb8({63, 30, 40}));
    EXPECT_EQ(load.image.palette[15], palette48_entry(15));
}

// In a run's first byte the top two bits give the kind and the low six the count less one: 0x41 is
// kind 1, one glyph with an attribute for each cell, over two cells. The literals are split so
// that a hex escape does not swallow a following letter from a to f.
TEST(XbinLoader, CompressedRunsOfEveryKindAcrossRows) {
    // Width 4: raw a b, one glyph c with two attributes, one attribute 05 over
    // d e, the cell f/06 twice, then a run of one that the height cuts off.
    const std::string runs = std::string("\x01"
                                         "a\x01"
                                         "b\x02",
                                         5) +
                             std::string("\x41"
                                         "c\x03\x04",
                                         4) +
                             std::string("\x81\x05"
                                         "de",
                                         4) +
                             std::string("\xC1"
                                         "f\x06",
                                         3) +
                             std::string("\xC0"
                                         "g\x07",
                                         3);
    const auto load = load_xbin(bytes(xbin_header(4, 2, 16, 0x04) + runs));
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.image.rows(), 2);
    EXPECT_EQ(row_glyphs(load.image, 0) + row_glyphs(load.image, 1), "abccdeff");
    EXPECT_EQ(row_attrs(load.image, 0) + row_attrs(load.image, 1), "0102030405050606");

    // A run of 64 cells (count bits all set) over 16 rows of 4.
    const auto long_run = load_xbin(bytes(xbin_header(4, 20, 16, 0x04) + "\xFFz\x1e"));
    ASSERT_TRUE(long_run.ok());
    // The header allows 20 rows, but the data ends after 64 cells, and the image keeps only the 16
    // rows they fill.
    EXPECT_EQ(long_run.image.rows(), 16);
    EXPECT_EQ(long_run.image.row(15)[3], (ArtCell{'z', 0x1e}));

    // Data cut inside a run keeps the cells before the cut.
    const auto cut = load_xbin(bytes(xbin_header(4, 2, 16, 0x04) + std::string("\x03"
                                                                               "a\x01"
                                                                               "b",
                                                                               4)));
    ASSERT_TRUE(cut.ok());
    // 0x03 promises four cells, yet b has no attribute byte. It is dropped, the row is padded with
    // blanks, and the second declared row is not made.
    ASSERT_EQ(cut.image.rows(), 1);
    EXPECT_EQ(row_glyphs(cut.image, 0), "a   ");
}

TEST(XbinLoader, FiveHundredTwelveCharacterModeTakesTheIntensityBitForTheFont) {
    // Flags 0x12 join font and 512 characters, so the font takes 512 bytes at height 1. Bit 3 of
    // each attribute then belongs to the font and is cleared from the colour: 0x0f becomes 07 and
    // 0x1a becomes 12.
    const auto load = load_xbin(bytes(xbin_header(2, 1, 1, 0x12) + std::string(512, '\0') + pairs("ab", "\x0f\x1a")));
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(row_glyphs(load.image, 0), "ab");
    EXPECT_EQ(row_attrs(load.image, 0), "0712");
}

TEST(XbinLoader, RefusesWhatIsNotOne) {
    const char* const faults[] = {"", "XBIN", "XBIM\x1a\x01\x00\x01\x00\x10\x00"};
    for (const char* f : faults)
        EXPECT_FALSE(load_xbin(bytes(f)).ok()) << f;
    EXPECT_FALSE(load_xbin(bytes(xbin_header(0, 1, 16, 0))).ok());
    EXPECT_FALSE(load_xbin(bytes(xbin_header(1025, 1, 16, 0))).ok());
    EXPECT_FALSE(load_xbin(bytes(xbin_header(1, 1, 16, 0x01) + "short palette")).ok());
    EXPECT_FALSE(load_xbin(bytes(xbin_header(1, 1, 16, 0x02) + "short font")).ok());
    EXPECT_TRUE(load_xbin(bytes(xbin_header(1024, 0, 16, 0))).ok());
}

TEST(AdfLoader, AttributeColoursComeFromTheirRegistersAndCellsAre80Wide) {
    // One leading byte, 64 registers of three components and a 4096-byte font put the cells at
    // offset 4289. Register i holds i three times, so a loaded colour tells which register it came
    // from.
    std::string file = "\x01";
    for (int i = 0; i < 64; ++i)
        file += std::string(3, static_cast<char>(i));
    file += std::string(4096, '\0');
    for (int i = 0; i < 81; ++i)
        file += pairs("q", "\x9c");
    const auto load = load_adf(bytes(file));
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.image.width, 80);
    ASSERT_EQ(load.image.rows(), 2);
    EXPECT_EQ(load.image.row(1)[0], (ArtCell{'q', 0x9c}));
    EXPECT_TRUE(load.image.ice_colours);
    // The register behind each of the 16 attribute colours: 0 to 7 read their own number except 6,
    // which reads 20, and 8 to 15 read 56 to 63.
    const int registers[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; ++i) {
        const auto v = static_cast<std::uint8_t>(registers[i]);
        EXPECT_EQ(load.image.palette[static_cast<std::size_t>(i)], to_rgb8({v, v, v})) << i;
    }
    // One byte short of the 4289 that come before the cells.
    EXPECT_FALSE(load_adf(bytes(file.substr(0, 4288))).ok());
}

TEST(IdfLoader, RunsRepeatAPairAndTheColoursComeLast) {
    // After the signature come left, top, right and bottom as 16-bit numbers. Both ends are
    // inclusive, so 0 to 3 is a width of 3 - 0 + 1 = 4.
    const std::string header = std::string("\x04"
                                           "1.4",
                                           4) +
                               le16(0) + le16(0) + le16(3) + le16(1);
    const std::string tail = std::string(4096, '\x33') + palette48();
    // The bytes 01 00 mark a run: a 16-bit count and the pair to repeat follow. One a, five b and
    // one c make seven cells, and the eighth is a blank with attribute 07.
    const std::string data =
        pairs("a", "\x01") + std::string("\x01\x00", 2) + le16(5) + pairs("b", "\x02") + pairs("c", "\x03");
    const auto load = load_idf(bytes(header + data + tail));
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.image.width, 4);
    ASSERT_EQ(load.image.rows(), 2);
    EXPECT_EQ(row_glyphs(load.image, 0) + row_glyphs(load.image, 1), "abbbbbc ");
    EXPECT_EQ(row_attrs(load.image, 0) + row_attrs(load.image, 1), "0102020202020307");
    EXPECT_EQ(load.image.palette[9], palette48_entry(9));
    EXPECT_TRUE(load.image.ice_colours);

    // A run whose operands are cut off ends the picture before it.
    const auto cut = load_idf(bytes(header + pairs("a", "\x01") + std::string("\x01\x00\x05", 3) + tail));
    ASSERT_TRUE(cut.ok());
    // The font and colours at the end are not cell data, so the run cannot borrow the rest of its
    // count and its pair from them.
    EXPECT_EQ(row_glyphs(cut.image, 0), "a   ");

    EXPECT_FALSE(load_idf(bytes(header + data)).ok()) << "no font and colours";
    EXPECT_FALSE(load_idf(bytes("\x04"
                                "1.3" +
                                header.substr(4) + data + tail))
                     .ok());
    // Left and top stay 0, so a right edge of 1024 makes 1025 columns, one above the limit.
    const std::string too_wide = header.substr(0, 8) + le16(1024) + le16(0);
    EXPECT_FALSE(load_idf(bytes(too_wide + data + tail)).ok());
}

TEST(TundraLoader, PositionsAndTwentyFourBitColours) {
    const std::string header = "\x18TUNDRA24";
    // Command 2 sets the foreground, 4 the background and 6 both; the glyph comes before its
    // colours, each a big-endian number with red, green and blue in the low three bytes. Command 1
    // takes a row and a column. The pieces are joined with + because B to F are hex digits that an
    // escape such as \x02 would swallow.
    const std::string body = std::string("A") + "\x02" + "B" + be32(0xFF8000) + "\x04" + "C" + be32(0x102030) + "\x06" +
                             "D" + be32(0x010203) + be32(0x040506) + "\x01" + be32(2) + be32(78) + "EFG" + "\x01" +
                             be32(0) + be32(80) + "H";
    const auto load = load_tundra(bytes(header + body));
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.image.width, 80);
    ASSERT_EQ(load.image.rows(), 4);
    const auto& r0 = load.image.row(0);
    EXPECT_EQ(r0[0], ArtCell{'A'});
    EXPECT_EQ(r0[1].ch, U'B');
    EXPECT_EQ(r0[1].fg, ExactColour::of_rgb({255, 128, 0}));
    EXPECT_FALSE(r0[1].bg.exact());
    EXPECT_EQ(r0[2].fg, ExactColour::of_rgb({255, 128, 0})) << "a colour holds until the next";
    EXPECT_EQ(r0[2].bg, ExactColour::of_rgb({16, 32, 48}));
    EXPECT_EQ(r0[3].fg, ExactColour::of_rgb({1, 2, 3}));
    EXPECT_EQ(r0[3].bg, ExactColour::of_rgb({4, 5, 6}));
    EXPECT_EQ(row_glyphs(load.image, 1), std::string(80, ' '));
    EXPECT_EQ(load.image.row(2)[78].ch, U'E');
    EXPECT_EQ(load.image.row(2)[79].ch, U'F');
    // E and F fill columns 78 and 79, so G wraps to the next row. The move to column 80 is then
    // ignored, not clamped, and H follows G.
    EXPECT_EQ(load.image.row(3)[0].ch, U'G');
    EXPECT_EQ(load.image.row(3)[1].ch, U'H') << "a column past 80 is no position";
    EXPECT_EQ(load.image.row(3)[1].bg, ExactColour::of_rgb({4, 5, 6}));

    EXPECT_FALSE(load_tundra(bytes("\x18TUNDRA23 ")).ok());
    // A command cut short ends the picture before it.
    const auto cut = load_tundra(bytes(header + "ab\x06z" + be32(1)));
    ASSERT_TRUE(cut.ok());
    // Command 6 needs eight colour bytes and has four, so z is not drawn at all.
    EXPECT_EQ(row_glyphs(cut.image, 0).substr(0, 3), "ab ");
}

TEST(CellCursor, StopsAtTheCellLimitAndSaysSo) {
    CellCursor cursor(1024);
    // Rows count from 0, so row kMaxArtCells / 1024 is the first beyond the limit; the next move
    // goes to the last cell that fits.
    EXPECT_FALSE(cursor.move_to(kMaxArtCells / 1024, 0));
    ASSERT_TRUE(cursor.move_to(kMaxArtCells / 1024 - 1, 1023));
    EXPECT_TRUE(cursor.put({'a', 7}));
    EXPECT_FALSE(cursor.put({'b', 7}));
    ArtImage image;
    cursor.finish(image);
    EXPECT_TRUE(image.cut);
    // One cell was put, yet the size is the full limit: the cells the move skipped are filled in.
    EXPECT_EQ(image.cells.size(), kMaxArtCells);
    EXPECT_EQ(image.cells.back().ch, U'a');
}
