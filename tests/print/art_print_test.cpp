// Art printed as text: read back through libvterm at every depth, with blink
// and with iCE colours, it shows the canvas's glyphs and colours; blanks on
// black are drawn black to the line's end, each line ends in SGR 0, and
// nothing but SGR sequences is sent.
#include "art_print.h"

#include "printed_screen.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <tuple>
#include <vector>

namespace vok::testing {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void fill(ArtImage& canvas, int row, int from, int to, ArtCell cell) {
    for (int col = from; col <= to; ++col)
        canvas.cells[static_cast<std::size_t>((row - 1) * kColumns + col - 1)] = cell;
}

ArtImage picture(int rows, bool ice_colours, ArtCell cell = {}) {
    ArtImage p;
    p.cells.assign(static_cast<std::size_t>(rows * kColumns), cell);
    p.ice_colours = ice_colours;
    return p;
}

// Four rows: every glyph and attribute, a blank row, text followed by blanks
// whose attribute has bit 7 (blink, or a dark grey background in iCE
// colours), and blocks followed by blanks on blue; every cell must stay.
ArtImage sample(bool ice_colours) {
    ArtImage canvas = picture(4, ice_colours);
    for (int i = 0; i < kColumns; ++i)
        canvas.cells[static_cast<std::size_t>(i)] = {
            cp437_to_unicode(static_cast<std::uint8_t>(i * 3 + 1)), static_cast<std::uint8_t>(i * 37 + 5), {}, {}};
    for (int i = 0; i < 5; ++i)
        fill(canvas, 3, i + 1, i + 1, {static_cast<char32_t>("Hello"[i]), 0x0E, {}, {}});
    fill(canvas, 3, 6, kColumns, {0x20, 0x8F, {}, {}});
    fill(canvas, 4, 1, 3, {U'\u2588', 0x0C, {}, {}});
    fill(canvas, 4, 4, kColumns - 1, {0x20, 0x1F, {}, {}});
    fill(canvas, 4, kColumns, kColumns, {U'\u00A0', 0x10, {}, {}});
    return canvas;
}

class ArtPrintDepth : public ::testing::TestWithParam<std::tuple<ColourDepth, bool>> {};

TEST_P(ArtPrintDepth, ShowsEveryCellAndLeavesTheTerminalInDefaultColours) {
    const auto [depth, ice] = GetParam();
    const ArtImage canvas = sample(ice);
    ColourPen pen(depth);
    std::string out;
    print_art(out, canvas, pen);

    PrintedScreen screen(canvas.rows());
    screen.feed(out);
    EXPECT_TRUE(screen.shows(canvas, depth));

    const std::vector<std::string> lines = lines_of(out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[1].ends_with(std::string(kColumns, ' ') + "\x1b[0m")) << "a blank row is drawn in black";
    // The blanks after the text are drawn to the end, on dark grey with iCE
    // colours (a new background), else on the text's black.
    EXPECT_TRUE(lines[2].ends_with((ice ? "m" : "Hello") + std::string(kColumns - 5, ' ') + "\x1b[0m"));
    EXPECT_TRUE(lines[3].ends_with("\u00A0\x1b[0m")) << "blanks on blue are drawn to the end";
    EXPECT_EQ(pen.fg(), kDefaultColour);
    EXPECT_EQ(pen.bg(), kDefaultColour);

    const std::regex only_sgr("\x1b\\[[0-9;]*m");
    EXPECT_EQ(std::regex_replace(out, only_sgr, "").find('\x1b'), std::string::npos) << "an escape that is not SGR";
}

INSTANTIATE_TEST_SUITE_P(Depths, ArtPrintDepth,
                         ::testing::Combine(::testing::Values(ColourDepth::direct, ColourDepth::indexed256,
                                                              ColourDepth::basic16),
                                            ::testing::Bool()));

// A light-background terminal must still show the art's black: a blank row
// is 80 spaces with only a black background set, not an empty line.
TEST(ArtPrint, BlankRowsPrintInBlackWithOnlyABackground) {
    ColourPen pen(ColourDepth::basic16);
    std::string out;
    pen.reset(out); // a terminal known to be in its default colours
    out.clear();
    print_art(out, picture(2, false, {0x20, 0x07, {}, {}}), pen);
    const std::string row = std::string(kColumns, ' ') + "\x1b[0m\n";
    EXPECT_EQ(out, "\x1b[40m" + row + "\x1b[40m" + row);
    std::string none;
    print_art(none, {}, pen);
    EXPECT_EQ(none, "");
}

} // namespace
} // namespace vok::testing
