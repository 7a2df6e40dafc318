// Rows of cells printed as text: read back through libvterm at every depth
// they show the same glyphs and colours; blanks on black at a line's end are
// left out, each coloured line and the last one end in SGR 0, and nothing
// but SGR sequences is sent.
#include "art_print.h"

#include "printed_screen.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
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

// Four rows: every glyph and attribute, a blank row, text followed by blanks
// on black, and text followed by blanks on blue (which must stay).
std::vector<Cell> sample_rows() {
    std::vector<Cell> cells(4 * kColumns);
    for (int i = 0; i < kColumns; ++i)
        cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 3 + 1),
                                              static_cast<std::uint8_t>(i * 37 + 5)};
    for (int i = 0; i < 5; ++i)
        cells[static_cast<std::size_t>(2 * kColumns + i)] = {static_cast<std::uint8_t>("Hello"[i]), 0x0E};
    for (int i = 5; i < kColumns; ++i)
        cells[static_cast<std::size_t>(2 * kColumns + i)] = {0x20, 0x8F}; // blink, no matter
    for (int i = 0; i < 3; ++i)
        cells[static_cast<std::size_t>(3 * kColumns + i)] = {0xDB, 0x0C};
    for (int i = 3; i < kColumns; ++i)
        cells[static_cast<std::size_t>(3 * kColumns + i)] = {0x20, 0x1F};
    cells[3 * kColumns + 79] = {0xFF, 0x10};
    return cells;
}

class ArtPrintDepth : public ::testing::TestWithParam<ColourDepth> {};

TEST_P(ArtPrintDepth, ShowsEveryCellAndLeavesTheTerminalInDefaultColours) {
    const std::vector<Cell> cells = sample_rows();
    ColourPen pen(GetParam());
    std::string out;
    print_rows(out, cells, pen);

    PrintedScreen screen(4);
    screen.feed(out);
    EXPECT_TRUE(screen.shows(cells, GetParam()));

    const std::vector<std::string> lines = lines_of(out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "") << "a blank row after a reset is an empty line";
    EXPECT_EQ(lines[2].substr(lines[2].size() - 9), "Hello\x1b[0m") << "blanks on black after the text are dropped";
    EXPECT_TRUE(lines[3].ends_with("\u00A0\x1b[0m")) << "blanks on blue are drawn to the end";
    EXPECT_EQ(pen.fg(), kDefaultColour);
    EXPECT_EQ(pen.bg(), kDefaultColour);

    const std::regex only_sgr("\x1b\\[[0-9;]*m");
    const std::string without_sgr = std::regex_replace(out, only_sgr, "");
    EXPECT_EQ(without_sgr.find('\x1b'), std::string::npos) << "an escape that is not SGR";
}

INSTANTIATE_TEST_SUITE_P(Depths, ArtPrintDepth,
                         ::testing::Values(ColourDepth::direct, ColourDepth::indexed256, ColourDepth::basic16));

TEST(ArtPrint, AnEmptyCanvasAndBlankRowsPrintAsEmptyLines) {
    ColourPen pen(ColourDepth::direct);
    std::string out;
    pen.reset(out); // a terminal known to be in its default colours
    out.clear();
    print_rows(out, std::vector<Cell>(3 * kColumns, Cell{0x20, 0x07}), pen);
    EXPECT_EQ(out, "\n\n\x1b[0m\n");
    std::string none;
    print_rows(none, {}, pen);
    EXPECT_EQ(none, "");
}

} // namespace
} // namespace vok::testing
