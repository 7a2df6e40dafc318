// The art canvas: rows leave its top to the sink in order and with the iCE
// mode of that moment, a loader's rows are cut or padded to the width, the
// end hands over the rows down to the last that shows anything; and the
// colours a cell shows, as a table.
#include "art_canvas.h"
#include "art_scrollback.h"
#include "cell_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vok;

namespace {

struct Rows : ArtRowSink {
    std::vector<std::string> text;
    std::vector<bool> ice;
    void row_scrolled_off(std::span<const ArtCell> row, bool ice_colours) override {
        std::string s;
        for (const ArtCell& c : row)
            s.push_back(static_cast<char>(c.ch));
        text.push_back(s);
        ice.push_back(ice_colours);
    }
};

std::vector<ArtCell> cells(std::string_view glyphs, std::uint8_t attr = 0x07) {
    std::vector<ArtCell> v;
    for (const char c : glyphs)
        v.push_back({static_cast<char32_t>(c), attr, {}, {}});
    return v;
}

} // namespace

TEST(ArtCanvas, RowsLeaveTheTopInOrderWithTheIceModeOfTheirMoment) {
    Rows sink;
    ArtCanvas canvas(5, 2, &sink);
    canvas.put_row(cells("aaaaaaa")); // cut at the width
    canvas.put_row(cells("bb"));      // padded with blanks
    EXPECT_TRUE(sink.text.empty());
    canvas.ice_colours = true;
    canvas.put_row(cells("ccccc"));
    EXPECT_EQ(sink.text, (std::vector<std::string>{"aaaaa"}));
    EXPECT_EQ(canvas.cursor, (ArtPos{1, 2}));
    canvas.flush();
    EXPECT_EQ(sink.text, (std::vector<std::string>{"aaaaa", "bb   ", "ccccc"}));
    EXPECT_EQ(sink.ice, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(canvas.at(1, 1), ArtCell{});
    EXPECT_EQ(canvas.last_shown_row(), 0);
}

TEST(ArtCanvas, TheLastShownRowCountsBackgroundsNotForegroundsOfBlanks) {
    ArtCanvas canvas(3, 4);
    EXPECT_EQ(canvas.last_shown_row(), 0);
    canvas.at(2, 2) = {' ', 0x0F, {}, {}}; // a white foreground on a blank shows nothing
    EXPECT_EQ(canvas.last_shown_row(), 0);
    canvas.at(1, 3) = {' ', 0x00, {}, ExactColour::of_rgb({0, 0, 1})};
    EXPECT_EQ(canvas.last_shown_row(), 3);
    canvas.at(3, 4) = {U'\u00A0', 0x10, {}, {}}; // blue background
    EXPECT_EQ(canvas.last_shown_row(), 4);
}

TEST(ArtCanvas, WidthIsKeptWithinItsBounds) {
    EXPECT_EQ(ArtCanvas(0, 25).width(), 1);
    EXPECT_EQ(ArtCanvas(132, 25).width(), 132);
    EXPECT_EQ(ArtCanvas(5000, 25).width(), kArtMaxWidth);
}

TEST(CellLook, BlinkBrightBackgroundsAndExactColours) {
    const ExactColour navy = ExactColour::of_rgb({0, 0, 80});
    const ExactColour pink = ExactColour::of_index(218);
    struct Case {
        const char* what;
        ArtCell cell;
        bool ice;
        std::uint8_t fg, bg;
        bool blink;
    };
    const Case cases[] = {
        {"plain", {'A', 0x1E, {}, {}}, false, 14, 1, false},
        {"bit 7 blinks", {'A', 0x9E, {}, {}}, false, 14, 1, true},
        {"bit 7 with iCE: bright background", {'A', 0x9E, {}, {}}, true, 14, 9, false},
        {"exact background: bit 7 is its bright stand-in", {'A', 0x8E, {}, navy}, false, 14, 8, false},
        {"exact foreground never blinks", {'A', 0x9E, pink, {}}, false, 14, 1, false},
        {"exact foreground with iCE", {'A', 0x9E, pink, {}}, true, 14, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CellLook look = look_of(c.cell, c.ice);
        EXPECT_EQ(look.fg_index, c.fg);
        EXPECT_EQ(look.bg_index, c.bg);
        EXPECT_EQ(look.blink, c.blink);
        EXPECT_EQ(look.fg, c.cell.fg);
        EXPECT_EQ(look.bg, c.cell.bg);
    }
    EXPECT_EQ(look_of({'A', 0x07, pink, {}}, false).fg_rgb(kVgaAttributePalette), (Rgb8{255, 175, 215}));
    EXPECT_EQ(look_of({'A', 0x17, {}, {}}, false).bg_rgb(kVgaAttributePalette), (Rgb8{0, 0, 170}));
    for (const char32_t empty : {U'\0', U' ', U'\u00A0'})
        EXPECT_FALSE(look_of(empty, 0x07, false).shows_fg);
    EXPECT_FALSE(look_of(U'\u2588', 0x07, false).shows_bg);
    for (const char32_t shows_both : {U'\u2591', U'\u00DB', U'\u00FF'})
        EXPECT_TRUE(look_of(shows_both, 0x07, false).shows_fg && look_of(shows_both, 0x07, false).shows_bg);
}

TEST(ColourDistance, NearestIsTheFirstOfEqualsAndFollowsGreen) {
    EXPECT_EQ(nearest_in(Rgb8{170, 0, 0}, kVgaAttributePalette), 4u);
    EXPECT_EQ(nearest_in(Rgb8{0, 0, 0}, kVgaAttributePalette), 0u);
    // A mid blue is nearer dark blue than black.
    EXPECT_EQ(nearest_in(Rgb8{0, 0, 110}, kVgaAttributePalette), 1u);
    // An equal step in green costs more than one in blue.
    EXPECT_GT(colour_distance({0, 40, 0}, {0, 0, 0}), colour_distance({0, 0, 40}, {0, 0, 0}));
}

// Packed, a row gives back every cell as it came: characters of any plane,
// every attribute, exact colours of each kind on either layer; a row of CP437
// characters without exact colours takes no room for more, and a row that
// takes the place of one with more in the ring does not keep it.
TEST(ArtScrollback, RowsComeBackWholeAndOnlyRowsWithExactColoursKeepThem) {
    const ArtCell plain{U'\u2588', 0xFF, {}, {}};
    const ArtCell rgb{U'\U0001F600', 0x9C, ExactColour::of_rgb({1, 2, 3}), ExactColour::of_index(200)};
    const ArtCell bg_only{U'\u00AF', 0x00, {}, ExactColour::of_rgb({255, 254, 253})};
    ArtScrollback history(3, 9); // three rows of three
    const std::vector<ArtCell> exact_row{plain, rgb, bg_only}, plain_row{plain, plain, {}};
    history.row_scrolled_off(plain_row, false);
    const std::size_t without = history.bytes_reserved();
    history.row_scrolled_off(exact_row, false);
    // Two words a cell for the colours and one for the characters CP437 lacks, for that row alone.
    EXPECT_EQ(history.bytes_reserved(), without + 3 * 2 * 4 + 3 * 4);
    history.row_scrolled_off(std::vector<ArtCell>{rgb}, false); // short: the rest blank
    ASSERT_EQ(history.size(), 3u);
    const std::vector<ArtCell> first(history.row(0).begin(), history.row(0).end());
    const std::vector<ArtCell> second(history.row(1).begin(), history.row(1).end());
    const std::vector<ArtCell> third(history.row(2).begin(), history.row(2).end());
    EXPECT_EQ(first, plain_row);
    EXPECT_EQ(second, exact_row);
    EXPECT_EQ(third, (std::vector<ArtCell>{rgb, {}, {}}));

    // Two plain rows push the first two out: one row of exact colours is left.
    history.row_scrolled_off(plain_row, false);
    history.row_scrolled_off(plain_row, false);
    EXPECT_EQ(history.bytes_reserved(), without + 3 * 2 * 4 + 3 * 4);
    const std::vector<ArtCell> oldest(history.row(0).begin(), history.row(0).end());
    EXPECT_EQ(oldest, (std::vector<ArtCell>{rgb, {}, {}}));
}
