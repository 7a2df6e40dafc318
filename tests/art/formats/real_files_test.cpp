// Real files of each picture format (tests/fixtures/format-art, see its
// NOTICE) through the record, the choice of format and the loader: their
// declared sizes, colours and modes, and three renderings of one picture
// (BIN, ArtWorx, TundraDraw) that must agree cell for cell.
#include "art_format.h"
#include "cell_look.h"
#include "cp437.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace vok;

namespace {

const std::filesystem::path kArt = std::filesystem::path(VOK_SOURCE_DIR) / "tests/fixtures/format-art";

struct Loaded {
    FormatChoice choice;
    ArtLoad load;
};

Loaded load_file(const std::string& name) {
    std::ifstream in(kArt / name, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ByteSpanSource source(file);
    const ArtTrailer trailer = read_art_trailer(source);
    Loaded l;
    l.choice = choose_format(std::span(file).first(std::min<std::size_t>(16, file.size())), trailer.fields, name);
    l.load = load_picture(l.choice, art_before_trailer(file, trailer.bytes));
    return l;
}

// The editor scales 6-bit values by shifting (21 becomes 87, not 85).
bool near_vga(Rgb8 c, int colour) {
    const Rgb8 v = kVgaAttributePalette[static_cast<std::size_t>(colour)];
    auto near = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
    return near(c.r, v.r) && near(c.g, v.g) && near(c.b, v.b);
}

} // namespace

TEST(RealFiles, EachLoadsAtItsDeclaredSize) {
    struct Case {
        const char* file;
        ArtFormat format;
        int width, rows;
        bool ice;
    };
    const Case cases[] = {
        {"joint.bin", ArtFormat::bin, 80, 32, false},
        {"bs-alove.bin", ArtFormat::bin, 80, 59, false}, // no record, and 59 whole rows of 80 but not of 160
        {"AVG-LARA.xb", ArtFormat::xbin, 80, 214, false},
        {"om-nouchka2.xb", ArtFormat::xbin, 205, 138, true},
        {"tcf-ansilove.xb", ArtFormat::xbin, 200, 55, true},
        {"bs-alove.adf", ArtFormat::adf, 80, 59, true},
        {"bs-alove.tnd", ArtFormat::tundra, 80, 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto l = load_file(c.file);
        EXPECT_EQ(l.choice.format, c.format);
        ASSERT_TRUE(l.load.ok()) << l.load.error;
        EXPECT_EQ(l.load.image.width, c.width);
        EXPECT_EQ(l.load.image.rows(), c.rows);
        EXPECT_EQ(l.load.image.ice_colours, c.ice);
        EXPECT_FALSE(l.load.image.cut);
    }
    EXPECT_EQ(load_file("pagescr.pcb").choice.format, ArtFormat::pcboard);
    EXPECT_EQ(load_file("wild1.avt").choice.format, ArtFormat::avatar);
}

TEST(RealFiles, OnePictureInThreeFormatsGivesTheSameCells) {
    const auto bin = load_file("bs-alove.bin").load.image;
    const auto adf = load_file("bs-alove.adf").load.image;
    const auto tnd = load_file("bs-alove.tnd").load.image;
    // The TundraDraw copy moves two cells of the last row down a row.
    ASSERT_EQ(bin.cells.size(), 59 * 80u);
    for (std::size_t i = 0; i < 59 * 80u; ++i) {
        ASSERT_EQ(adf.cells[i], (ArtCell{bin.cells[i].ch, bin.cells[i].attr})) << i;
        // The TundraDraw copy leaves out the characters of its command bytes.
        const char32_t g = bin.cells[i].ch;
        if (i >= 58 * 80u || g == cp437_to_unicode(1) || g == cp437_to_unicode(2) || g == cp437_to_unicode(4) ||
            g == cp437_to_unicode(6))
            continue;
        const auto& t = tnd.cells[i];
        ASSERT_EQ(t.ch, bin.cells[i].ch) << i;
        // TundraDraw spells each colour out; where it does, it is the VGA's.
        // A colour the glyph does not show may differ: blanks keep the last
        // foreground, a full block the last background.
        ASSERT_TRUE(!shows_foreground(t.ch) || !t.fg.exact() || near_vga(t.fg.rgb, bin.cells[i].attr & 15)) << i;
        ASSERT_TRUE(!shows_background(t.ch) || !t.bg.exact() || near_vga(t.bg.rgb, bin.cells[i].attr >> 4 & 7)) << i;
    }
}
