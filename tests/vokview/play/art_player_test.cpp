// Art played onto the canvas: real art as tall as its record says, the rows
// that scrolled off before the screen's rows, a clear screen that adds none,
// the trailer cut, iCE colours as each row left, and the record's width.
#include "art_player.h"
#include "cp437.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

using namespace vok;

namespace {

const std::filesystem::path kArt = std::filesystem::path(VOK_SOURCE_DIR) / "tests/fixtures/test-art";

ArtImage draw(std::string_view bytes, ViewMode mode = kView80x25) {
    return draw_art({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, mode);
}

std::string row_of(const ArtImage& c, int row) {
    std::string s;
    for (int col = 1; col <= c.width; ++col)
        s += static_cast<char>(cp437_byte(c.row(row - 1)[static_cast<std::size_t>(col - 1)].ch));
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

std::string lines(int n, std::string_view prefix = "line ") {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += std::string(prefix) + std::to_string(i) + "\r\n";
    return s;
}

// Files whose record gives the height of the picture they draw, without
// line ends, cut lines of old, LF-only, with a trailer but no 0x1A and iCE.
TEST(ArtPlayer, RealArtIsAsTallAsItsRecordSays) {
    struct Case {
        const char* file;
        int rows;
        bool ice;
    };
    const Case cases[] = {
        {"alpha-king-moebius-masked.ans", 24, false},
        {"wa-suede-vans.ans", 26, false},
        {"zO-flyingEagleTutorial.ANS", 342, false},
        {"fil-girauds.ans", 206, true},
        {"bs-alove.ans", 59, false},
        {"n-silove.ans", 34, false},
        {"bs-ansilove.ans", 23, true},
        {"DOORMANY.ANS", 8, true},
        {"PC-C-DAY.ANS", 24, false},
        {"controlcharacters.ans", 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ArtImage canvas = draw_art_file((kArt / c.file).string());
        EXPECT_EQ(canvas.rows(), c.rows);
        EXPECT_EQ(canvas.cells.size(), static_cast<std::size_t>(c.rows) * 80);
        EXPECT_EQ(canvas.row_ice_colours, std::vector<bool>(static_cast<std::size_t>(c.rows), c.ice));
    }
}

TEST(ArtPlayer, RowsScrolledOffComeFirstThenTheScreenDownToItsLastDrawnRow) {
    const ArtImage tall = draw(lines(30));
    ASSERT_EQ(tall.rows(), 30);
    EXPECT_EQ(row_of(tall, 1), "line 1");
    EXPECT_EQ(row_of(tall, 30), "line 30");

    const ArtImage in_50 = draw(lines(300), kView80x50);
    ASSERT_EQ(in_50.rows(), 300);
    EXPECT_EQ(row_of(in_50, 252), "line 252");

    // Taller than the display's scrollback: no row is dropped from the top.
    const int past = 12000; // more than the display's scrollback keeps
    const ArtImage taller = draw(lines(past));
    ASSERT_EQ(taller.rows(), past);
    EXPECT_EQ(row_of(taller, 1), "line 1");
    EXPECT_EQ(row_of(taller, past), "line " + std::to_string(past));

    // A clear wipes the screen without adding rows: the six that scrolled before it stay.
    const ArtImage cleared = draw(lines(30, "old ") + "\x1b[2Jnew");
    ASSERT_EQ(cleared.rows(), 7);
    EXPECT_EQ(row_of(cleared, 6), "old 6");
    EXPECT_EQ(row_of(cleared, 7), "new");

    // Rows that show nothing at the bottom are left out, whatever their foreground; a coloured background shows.
    EXPECT_EQ(draw("A\r\n\x1b[31m   \r\n\x1b[0m\r\n").rows(), 1);
    EXPECT_EQ(draw("A\r\n\x1b[44m \r\n").rows(), 2);
    EXPECT_EQ(draw("A\r\n\x1b[5;40m \r\n\x1b[?33h").rows(), 2); // bit 7 on black is dark grey with iCE
    EXPECT_EQ(draw("").rows(), 0);
}

TEST(ArtPlayer, TheArtEndsAtItsTrailerAsOnTheDisplay) {
    const std::string comment = "COMNT" + std::string(64, 'c');
    std::string ice_record = test::sauce("T", "A", 1);
    ice_record[105] = 0x01;
    const ArtImage canvas = draw("A\nB" + comment + ice_record);
    ASSERT_EQ(canvas.rows(), 2);
    EXPECT_EQ(row_of(canvas, 1), "A"); // a lone LF ends the line: no staircase
    EXPECT_EQ(row_of(canvas, 2), "B");
    EXPECT_EQ(canvas.row_ice_colours, (std::vector<bool>{true, true}));
    EXPECT_EQ(draw("A\x1b[?33h\x1b[?33l" + ice_record).row_ice_colours, std::vector<bool>{false});
    EXPECT_EQ(draw("A\x1a"
                   "B")
                  .rows(),
              1);
}

// Rows leave with the iCE mode of their moment: a switch after rows have
// left applies to the rows still on the screen and those after.
TEST(ArtPlayer, AnIceSwitchAppliesFromTheRowsOnTheScreen) {
    const ArtImage art = draw(lines(27) + "\x1b[?33h" + lines(2, "ice ") + "\x1b[?33l");
    ASSERT_EQ(art.rows(), 29);
    std::vector<bool> want(29, false);
    std::fill(want.begin() + 3, want.begin() + 5, true); // left before the ?33l
    EXPECT_EQ(art.row_ice_colours, want);
}

TEST(ArtPlayer, CharacterArtWiderThan80WrapsAtItsRecordsWidth) {
    struct Case {
        int record_width, width;
        std::uint8_t data_type;
    };
    const Case cases[] = {{132, 132, 1}, {100, 100, 1}, {40, 80, 1}, {132, 80, 0}, {1024, 1024, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record_width);
        std::string record = test::wide_sauce(c.record_width);
        record[94] = static_cast<char>(c.data_type);
        const ArtImage art = draw(std::string(static_cast<std::size_t>(c.width) + 2, 'w') + "\x1a" + record);
        EXPECT_EQ(art.width, c.width);
        ASSERT_EQ(art.rows(), 2);
        EXPECT_EQ(row_of(art, 1), std::string(static_cast<std::size_t>(c.width), 'w'));
        EXPECT_EQ(row_of(art, 2), "ww");
    }
}

TEST(ArtPlayer, AFileThatCannotBeReadThrowsItsError) {
    try {
        draw_art_file((kArt / "no such file.ans").string());
        FAIL() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), ENOENT);
    }
}

} // namespace
