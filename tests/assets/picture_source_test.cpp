// The picture source format: the committed sources compile to the linked
// bytes, any byte string survives writing and reading back, and malformed
// sources are refused with the line of the fault.
#include "image_catalogue.h"
#include "picture_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace vok;
using vok::picture::parse_source;
using vok::picture::write_source;

namespace {

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bars mark where the cells begin and end, so blanks at the end of a row count as cells.
std::string row(std::string_view cells) { return "|" + std::string(cells) + "|\n"; }

// A source of one full row and a short second row.
std::string two_row_source(std::string_view second_glyphs, std::string_view second_attrs) {
    return "legend\nw 0F white\nr 4C light red on red\nglyphs\n" + row(std::string(80, 'x')) + row(second_glyphs) +
           "attrs\n" + row(std::string(80, 'w')) + row(second_attrs);
}

TEST(PictureSource, CommittedSourcesCompileToTheLinkedPictures) {
    for (const auto& [name, image] : images::kAllImages) {
        SCOPED_TRACE(name);
        const auto parsed =
            parse_source(read_text(std::filesystem::path(VOK_SOURCE_DIR) / "assets" / (std::string(name) + ".pic")));
        // ASSERT leaves the whole test, so pictures after the first one that fails to parse are
        // not checked in that run.
        ASSERT_TRUE(parsed.ok()) << parsed.error_line << ": " << parsed.error;
        EXPECT_EQ(parsed.bytes, std::vector<std::uint8_t>(image->bytes.begin(), image->bytes.end()));
        // And back: the writer's source of the same bytes reads the same.
        EXPECT_EQ(parse_source(write_source(image->bytes)).bytes, parsed.bytes);
    }
}

TEST(PictureSource, AnyBytesComeBackFromTheirSource) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(1994);
    // 159, 160 and 161 lie around one full row of 80 two-byte cells, and the odd sizes end in a
    // glyph without an attribute. 8000 is 50 full rows, the most a source may hold.
    for (const std::size_t size : {1u, 2u, 159u, 160u, 161u, 3373u, 4028u, 8000u}) {
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(rng());
        bytes[0] = 0; // the blank glyph of byte 0 has a spelling of its own
        // The second argument contains a line break, and the source must still parse with it
        // inside.
        const auto parsed = parse_source(write_source(bytes, "random\nbytes"));
        ASSERT_TRUE(parsed.ok()) << size << ": " << parsed.error_line << ": " << parsed.error;
        EXPECT_EQ(parsed.bytes, bytes) << size;
    }
}

TEST(PictureSource, LastCellMayLackItsAttribute) {
    // Two glyphs but one attribute key: the row gives 'a', 0x4C, 'b', and the bytes stop there.
    const auto odd = parse_source(two_row_source("ab", "r"));
    ASSERT_TRUE(odd.ok()) << odd.error;
    // Checked with ASSERT because the lines below index up to byte 162.
    ASSERT_EQ(odd.bytes.size(), 160u + 3u);
    EXPECT_EQ(odd.bytes[160], 'a');
    EXPECT_EQ(odd.bytes[161], 0x4C);
    EXPECT_EQ(odd.bytes[162], 'b');

    const auto glyphs = parse_source("legend\nglyphs\n|▲█ |\nattrs\n||\n");
    ASSERT_FALSE(glyphs.ok()); // two cells without attributes is one too many
    // One glyph is itself the last cell, so an empty attribute row is accepted and the result is a
    // single byte. An empty glyph row is refused, as the table of malformed sources shows.
    const auto single = parse_source("legend\nglyphs\n|▲|\nattrs\n||\n");
    ASSERT_TRUE(single.ok()) << single.error;
    EXPECT_EQ(single.bytes, std::vector<std::uint8_t>{0x1E});
}

TEST(PictureSource, ReadsGlyphsByTheCodePage) {
    // The source also carries what the parser must tolerate: a comment and a blank line before the
    // legend, an indented legend entry, and blanks after a closing bar.
    const auto parsed =
        parse_source("# a comment\n\nlegend\n  k 07 grey\nglyphs\n|▲▼░▒▓█▄▀▌▐│ß␀|  \nattrs\n|kkkkkkkkkkkkk|\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The CP437 code of each glyph in the row above, in the same order; the symbol ␀ stands for
    // byte 0.
    const std::vector<std::uint8_t> chars = {0x1E, 0x1F, 0xB0, 0xB1, 0xB2, 0xDB, 0xDC,
                                             0xDF, 0xDD, 0xDE, 0xB3, 0xE1, 0x00};
    ASSERT_EQ(parsed.bytes.size(), chars.size() * 2);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Each cell is two bytes, the glyph at the even offset and its attribute at the odd one.
        EXPECT_EQ(parsed.bytes[i * 2], chars[i]) << i;
        EXPECT_EQ(parsed.bytes[i * 2 + 1], 0x07) << i;
    }
}

TEST(PictureSource, RefusesMalformedSourcesAtTheFaultyLine) {
    const std::string full = row(std::string(80, 'x'));
    const std::string keys = row(std::string(80, 'w'));
    const struct {
        const char* what;
        std::string source;
        int line;
    } cases[] = {
        {"no sections", "", 1},
        {"text before the legend", "hello\nlegend\n", 1},
        {"sections out of order", "glyphs\nlegend\n", 1},
        {"attrs before glyphs", "legend\nattrs\n", 2},
        {"no attrs section", "legend\nw 0F\nglyphs\n" + full, 4},
        {"legend entry without hex", "legend\nw white\n", 2},
        {"legend entry with one hex digit", "legend\nw F\n", 2},
        {"legend entry with three hex digits", "legend\nw 0FF\n", 2},
        {"key given twice", "legend\nw 0F\nw 07\n", 3},
        {"row without bars", "legend\nw 0F\nglyphs\nxx\n", 4},
        {"row without closing bar", "legend\nw 0F\nglyphs\n|xx\n", 4},
        {"81 cells", "legend\nw 0F\nglyphs\n" + row(std::string(81, 'x')), 4},
        {"glyph outside the code page", "legend\nw 0F\nglyphs\n|€|\n", 4},
        {"invalid UTF-8", "legend\nw 0F\nglyphs\n|\xC3|\n", 4},
        {"key not in the legend", "legend\nw 0F\nglyphs\n|x|\nattrs\n|q|\n", 6},
        {"short row before the last", "legend\nw 0F\nglyphs\n|x|\n" + full + "attrs\n|w|\n" + keys, 4},
        {"attribute row two short", two_row_source("abc", "r"), 9},
        {"attribute row too long", two_row_source("a", "rr"), 9},
        {"fewer attribute rows", "legend\nw 0F\nglyphs\n" + full + full + "attrs\n" + keys, 7},
        {"empty row", "legend\nw 0F\nglyphs\n||\nattrs\n||\n", 4},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_source(c.source);
        EXPECT_FALSE(parsed.ok()) << c.what;
        EXPECT_EQ(parsed.error_line, c.line) << c.what << ": " << parsed.error;
        // A refused source must hand back no bytes, not even those of the rows read before the
        // error.
        EXPECT_TRUE(parsed.bytes.empty()) << c.what;
    }

    std::string tall = "legend\nw 0F\nglyphs\n";
    for (int r = 0; r < 51; ++r)
        tall += full;
    EXPECT_EQ(parse_source(tall).error_line, 54) << "a 51st row";
}

} // namespace
