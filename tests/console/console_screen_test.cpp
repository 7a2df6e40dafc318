// Windows, the cursor, the per-character write rules, line insertion and
// deletion, colours, mode switches and block copies of cell memory.
#include "console_fixture.h"

#include <functional>
#include <vector>

namespace vok::testing {
namespace {

using ScreenTest = ConsoleTest;

// A rejected rectangle must leave both the window and the cursor alone, so the cursor is first
// moved off the window's corner, where a newly set window would put it.
TEST_F(ScreenTest, BadWindowRectanglesChangeNothing) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // In turn: left past right, column 81, column 0, row 0, top below bottom, row 26 on a 25-row
    // screen, and a single cell that lies wholly outside.
    const Case bad[] = {{5, 9, 4, 14}, {1, 1, 81, 25}, {0, 1, 10, 10}, {1, 0, 10, 10},
                        {1, 5, 10, 4}, {1, 1, 80, 26}, {81, 1, 81, 1}};
    con.set_window(10, 5, 40, 15);
    con.goto_xy(3, 4);
    for (const auto& c : bad) {
        con.set_window(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(con.window(), (Window{10, 5, 40, 15})) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
        // Window position (3, 4) is screen column 10 + 3 - 1 = 12 and row 5 + 4 - 1 = 8.
        EXPECT_EQ(cursor(), (ScreenPos{12, 8}));
    }
    // The smallest window, one cell in the last corner, is valid and takes the cursor with it.
    con.set_window(80, 25, 80, 25);
    EXPECT_EQ(con.window(), (Window{80, 25, 80, 25}));
    EXPECT_EQ(cursor(), (ScreenPos{80, 25}));
}

TEST_F(ScreenTest, GotoOutsideTheWindowIsIgnored) {
    con.set_window(10, 5, 40, 15); // 31 columns, 11 rows
    con.goto_xy(31, 11);
    EXPECT_EQ(cursor(), (ScreenPos{40, 15}));
    EXPECT_EQ(con.where_x(), 31);
    EXPECT_EQ(con.where_y(), 11);
    // One coordinate out of range drops the whole move; nothing is clamped. Clamping (32, 1) would
    // have put the cursor at (40, 5).
    const ScreenPos outside[] = {{0, 1}, {1, 0}, {32, 1}, {1, 12}, {0, 0}, {255, 255}};
    for (const auto& p : outside) {
        con.goto_xy(p.col, p.row);
        EXPECT_EQ(cursor(), (ScreenPos{40, 15})) << p.col << "," << p.row;
    }
}

TEST_F(ScreenTest, WriteRulesInsideAWindow) {
    con.set_window(11, 3, 20, 5); // 10 columns, 3 rows
    con.set_text_attr(0x1E);
    // The literal is split because a hex escape takes in the hex digits that follow, here 'a' and
    // 'b'. The bell takes up no cell, and backspace only steps left, so 'c' overwrites 'b'.
    con.write_text("\x07"
                   "ab\bc");
    EXPECT_EQ(platform.bells, 1);
    EXPECT_EQ(row_text(machine(), 3, 11, 13), "ac ");
    // The carriage return goes back to screen column 11, and X and the glyph replace "ac". The
    // line feed moves down without changing the column, which leaves the cursor at column 13 of
    // row 4.
    con.write_text("\rX\x01\n"); // a control code is stored as its glyph
    EXPECT_EQ(row_text(machine(), 3, 11, 13), "X☺ ");
    EXPECT_EQ(cursor(), (ScreenPos{13, 4}));
    // Eight characters fill columns 13 to 20 of row 4; "901" goes on at column 11 of row 5, and
    // the cursor stops at column 14.
    con.write_text("12345678901"); // wraps at the right edge onto the bottom row
    EXPECT_EQ(cursor(), (ScreenPos{14, 5}));
    con.write_text("\n"); // from the bottom row the window scrolls
    EXPECT_EQ(cursor(), (ScreenPos{14, 5}));

    // Columns 10 and 21 and row 2 lie just outside the window, so these checks also show that the
    // scroll stays within it. The old row 3 is gone and the two rows below it have moved up by
    // one.
    EXPECT_EQ(row_text(machine(), 2, 10, 21), "            ");
    EXPECT_EQ(row_text(machine(), 3, 10, 21), "   12345678 ");
    EXPECT_EQ(row_text(machine(), 4, 10, 21), " 901        ");
    EXPECT_EQ(row_text(machine(), 5, 10, 21), "            ");
    EXPECT_EQ(row_attrs(machine(), 2, 10, 21), repeat("07", 12));
    EXPECT_EQ(row_attrs(machine(), 3, 10, 21), "070707" + repeat("1E", 8) + "07");
    EXPECT_EQ(row_attrs(machine(), 4, 10, 21), "07" + repeat("1E", 3) + repeat("07", 8));
    // The row scrolled in takes the current attribute 1E over the window's full width, while
    // unwritten cells moved up from below keep their 07.
    EXPECT_EQ(row_attrs(machine(), 5, 10, 21), "07" + repeat("1E", 10) + "07");

    con.goto_xy(1, 1);
    con.write_char(8); // BS on the left edge stays there
    EXPECT_EQ(cursor(), (ScreenPos{11, 3}));
}

TEST_F(ScreenTest, EightyCharactersOnTheLastRowScrollTheScreen) {
    con.write_text("first");
    con.goto_xy(1, 2);
    con.write_text("second");
    con.goto_xy(1, 24);
    con.write_text("above");
    con.goto_xy(1, 25);
    // The 80th character wraps and scrolls at once, without waiting for an 81st. "first" is lost,
    // "second" rises to row 1, and the cursor waits on an empty row 25.
    con.write_text(std::string(80, 'x'));
    EXPECT_EQ(cursor(), (ScreenPos{1, 25}));
    EXPECT_EQ(screen_text(machine(), 1, 1), "second" + std::string(74, ' ') + "\n");
    EXPECT_EQ(screen_text(machine(), 23, 25),
              "above" + std::string(75, ' ') + "\n" + std::string(80, 'x') + "\n" + std::string(80, ' ') + "\n");
}

TEST_F(ScreenTest, WriteLineEndsWithCarriageReturnAndLineFeed) {
    con.set_window(5, 10, 14, 11);
    // This is screen position (7, 11), on the window's bottom row, so the line feed after "ab"
    // scrolls the text up to row 10.
    con.goto_xy(3, 2);
    con.write_line("ab");
    EXPECT_EQ(cursor(), (ScreenPos{5, 11}));
    EXPECT_EQ(row_text(machine(), 10, 5, 14), "  ab      ");
    EXPECT_EQ(row_text(machine(), 11, 5, 14), "          ");
}

TEST_F(ScreenTest, InsertAndDeleteLine) {
    struct Case {
        const char* name;
        int row;
        bool insert;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"insert in the middle", 2, true, {"row1", "    ", "row2", "row3"}},
        {"insert on the bottom row", 4, true, {"row1", "row2", "row3", "    "}},
        {"delete in the middle", 2, false, {"row1", "row3", "row4", "    "}},
        {"delete on the bottom row", 4, false, {"row1", "row2", "row3", "    "}},
        {"delete on the top row", 1, false, {"row2", "row3", "row4", "    "}},
    };
    for (const auto& c : cases) {
        MemoryPlatform p;
        Console console(p);
        // The bar in column 5 and the whole of row 5 fall outside the window set below, so they
        // must stay in place when lines move.
        for (int row = 1; row <= 5; ++row) {
            console.goto_xy(1, row);
            console.write_text("row" + std::to_string(row) + "|");
        }
        console.set_window(1, 1, 4, 4);
        // Set only after the text is written, so that a line blanked by the operation (30) can be
        // told from a row that was merely moved (07).
        console.set_text_attr(0x30);
        console.goto_xy(2, c.row);
        if (c.insert)
            console.insert_line();
        else
            console.delete_line();
        // Both operations leave the cursor where it was, in column 2 and not at the start of the
        // line.
        EXPECT_EQ(console.machine().cursor, (ScreenPos{2, c.row})) << c.name;
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(row_text(console.machine(), row, 1, 5), c.expected[static_cast<std::size_t>(row - 1)] + "|")
                << c.name << ", row " << row;
            const bool blank = c.expected[static_cast<std::size_t>(row - 1)] == "    ";
            EXPECT_EQ(row_attrs(console.machine(), row, 1, 4), repeat(blank ? "30" : "07", 4)) << c.name;
        }
        EXPECT_EQ(row_text(console.machine(), 5, 1, 5), "row5|") << c.name;
    }
}

TEST_F(ScreenTest, ClearScreenAndClearToEndOfLineStayInsideTheWindow) {
    for (int row = 1; row <= 4; ++row) {
        con.goto_xy(1, row);
        con.write_text("0123456789");
    }
    con.set_window(3, 2, 6, 3);
    con.set_text_attr(0x4F);
    // Window position (2, 2) is screen column 4 of row 3. The clear runs from there to the
    // window's edge at column 6, so the '2' in column 3 and the '6' in column 7 survive.
    con.goto_xy(2, 2);
    con.clear_to_eol();
    EXPECT_EQ(cursor(), (ScreenPos{4, 3}));
    EXPECT_EQ(row_text(machine(), 3, 1, 10), "012   6789");
    con.clear_screen();
    EXPECT_EQ(cursor(), (ScreenPos{3, 2}));
    // The window covers columns 3 to 6 of rows 2 and 3; a clear that ignored it would also wipe
    // rows 1 and 4.
    const char* expected[] = {"0123456789", "01    6789", "01    6789", "0123456789"};
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(row_text(machine(), row, 1, 10), expected[row - 1]) << row;
    EXPECT_EQ(row_attrs(machine(), 2, 1, 8), "0707" + repeat("4F", 4) + "0707");
}

TEST_F(ScreenTest, ColourOperations) {
    struct Case {
        const char* name;
        std::function<void(Console&)> steps;
        std::uint8_t attr;
    };
    // A text colour of 16 or more sets the blink bit: 20 is 16 + 4, giving 0x80 | 0x04 = 0x84. The
    // background has three bits, between blink and the foreground.
    const Case cases[] = {
        {"white on light grey",
         [](Console& c) {
             c.set_text_background(7);
             c.set_text_color(15);
         },
         0x7F},
        {"colour 20 is red with blink", [](Console& c) { c.set_text_color(20); }, 0x84},
        {"a colour below 16 clears blink",
         [](Console& c) {
             c.set_text_color(20);
             // A foreground below 16 rewrites the blink bit too, so 0x84 becomes 0x03 and not
             // 0x83.
             c.set_text_color(3);
         },
         0x03},
        {"background is taken mod 8, blink kept",
         [](Console& c) {
             c.set_text_color(20);
             // 9 mod 8 is 1, so 0x84 becomes 0x94: background 1 is added and the blink bit is left
             // as it was.
             c.set_text_background(9);
         },
         0x94},
        {"colour 31 is white with blink", [](Console& c) { c.set_text_color(31); }, 0x8F},
        {"colour keeps the background",
         [](Console& c) {
             c.set_text_attr(0x5A);
             c.set_text_color(1);
         },
         0x51},
        {"attribute is taken whole", [](Console& c) { c.set_text_attr(0xC5); }, 0xC5},
    };
    for (const auto& c : cases) {
        MemoryPlatform p;
        Console console(p);
        c.steps(console);
        EXPECT_EQ(console.text_attr(), c.attr) << c.name;
    }
}

TEST(ConsoleStartup, StartAttributeLosesItsBlinkBit) {
    MemoryPlatform p;
    // 0x9E with its top bit removed is 0x1E, which becomes both the start attribute and the first
    // text attribute.
    p.start_attr = 0x9E;
    Console con(p);
    EXPECT_EQ(con.start_attr(), 0x1E);
    EXPECT_EQ(con.text_attr(), 0x1E);
    EXPECT_EQ(con.window(), (Window{1, 1, 80, 25}));
}

TEST(ConsoleStartup, TallModeSwitchAndBack) {
    MemoryPlatform p;
    p.start_attr = 0x1E;
    Console con(p);
    // Attribute, screen text, window and cursor shape are all moved off their start values, so
    // that each reset by the mode switch can be seen.
    con.set_text_attr(0x4F);
    con.write_text("gone");
    con.set_window(5, 5, 10, 10);
    con.set_cursor_shape(CursorShape::hidden);
    con.set_text_mode(TextMode::colour_80x50);
    EXPECT_EQ(con.screen_rows(), 50);
    EXPECT_EQ(con.window(), (Window{1, 1, 80, 50}));
    EXPECT_EQ(con.machine().cursor, (ScreenPos{1, 1}));
    EXPECT_EQ(con.machine().cursor_shape, CursorShape::standard);
    // The switch goes back to the start attribute, not to the 0x4F in use just before it.
    EXPECT_EQ(con.text_attr(), 0x1E);
    EXPECT_EQ(screen_text(con.machine(), 1, 50), repeat(std::string(80, ' ') + "\n", 50));
    // Rows 49 and 50 are accepted only because the limit follows the mode; after the switch back,
    // row 26 is refused again and the full window stays.
    con.set_window(1, 49, 80, 50);
    EXPECT_EQ(con.window(), (Window{1, 49, 80, 50}));

    con.set_text_mode(TextMode::colour_80x25);
    EXPECT_EQ(con.screen_rows(), 25);
    EXPECT_EQ(con.window(), (Window{1, 1, 80, 25}));
    con.set_window(1, 1, 80, 26);
    EXPECT_EQ(con.window(), (Window{1, 1, 80, 25}));
}

TEST(ConsoleStartup, StartedOnFiftyRowsKeepsThatMode) {
    MemoryPlatform p;
    p.rows = 50;
    Console con(p);
    EXPECT_EQ(con.window(), (Window{1, 1, 80, 50}));
    con.set_text_attr(0x17);
    con.clear_screen();
    EXPECT_EQ(screen_attrs(con.machine(), 1, 50), repeat(repeat("17", 80) + "\n", 50));
    // 4000 bytes are 25 rows of 160, half of this screen, so from row 26 on the attribute of the
    // clear must remain.
    std::vector<std::uint8_t> picture(4000);
    for (std::size_t i = 0; i < picture.size(); i += 2) {
        picture[i] = '#';
        picture[i + 1] = 0x2A;
    }
    con.show_image({picture});
    EXPECT_EQ(row_text(con.machine(), 25), std::string(80, '#'));
    EXPECT_EQ(row_attrs(con.machine(), 26), repeat("17", 80));
}

// Neighbouring bytes differ by 7, and as 7 is odd the values repeat only after 256 bytes. A copy
// shifted by one byte or by a row of 160 therefore shows up as mismatches.
std::vector<std::uint8_t> numbered_bytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

TEST(ShowImage, CopiesBytesUpToTheEndOfTheScreen) {
    struct Case {
        int rows;
        std::size_t size;
        std::size_t stored;
    };
    // The page holds 4000 bytes on 25 rows and 8000 on 50; 28 bytes too many are dropped. The odd
    // sizes end after a character byte, and 4001 puts that byte first in row 26.
    const Case cases[] = {{25, 4028, 4000}, {25, 4000, 4000}, {25, 3373, 3373},
                          {25, 0, 0},       {50, 8028, 8000}, {50, 4001, 4001}};
    for (const auto& c : cases) {
        MemoryPlatform p;
        p.rows = c.rows;
        Console con(p);
        con.set_text_attr(0x5C);
        con.clear_screen(); // every attribute byte is now 0x5C
        // The copy goes by screen memory, not by window or cursor, so a small window must neither
        // clip nor move the picture, and must itself come through unchanged.
        con.set_window(3, 3, 9, 9);
        con.goto_xy(2, 2);
        const auto image = numbered_bytes(c.size);
        con.show_image({image});
        const Machine& memory = con.machine();
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < c.stored; ++i)
            mismatches += memory.byte(i) != image[i];
        EXPECT_EQ(mismatches, 0u) << c.size;
        const std::size_t first_kept = c.stored;
        const std::size_t visible = static_cast<std::size_t>(c.rows) * 160;
        for (std::size_t i = first_kept; i < visible; ++i) {
            // Even offsets hold characters and odd ones attributes. After 3373 bytes the first
            // untouched byte is an attribute, still 0x5C from the clear.
            const std::uint8_t was = i % 2 == 0 ? ' ' : 0x5C;
            if (memory.byte(i) != was) {
                ADD_FAILURE() << "size " << c.size << ": byte " << i << " changed";
                // One report for each size is enough, as a copy that ran on too far would
                // otherwise fail for thousands of bytes.
                break;
            }
        }
        EXPECT_EQ(con.window(), (Window{3, 3, 9, 9}));
        EXPECT_EQ(con.machine().cursor, (ScreenPos{4, 4}));
        EXPECT_EQ(con.text_attr(), 0x5C);
    }
}

TEST(ShowImage, OddLengthKeepsTheLastCellsAttribute) {
    MemoryPlatform p;
    Console con(p);
    con.set_text_attr(0x5C);
    con.clear_screen();
    const auto image = numbered_bytes(3373);
    // 3373 bytes are 1686 whole cells and one character: 21 full rows, six cells, and a seventh
    // that gets no attribute from the picture.
    con.show_image({image});
    // Cell 1687 is column 7 of row 22.
    EXPECT_EQ(con.machine().cell(7, 22), (Cell{image[3372], 0x5C}));
    EXPECT_EQ(con.machine().cell(6, 22), (Cell{image[3370], image[3371]}));
}

TEST_F(ScreenTest, SaveAndRestoreTheTopPage) {
    con.write_text("kept");
    con.goto_xy(1, 25);
    con.write_text("bottom");
    con.save_screen();
    // The mode switch clears the screen, so the text found in rows 1 and 25 later can only have
    // come from the restore.
    con.set_text_mode(TextMode::colour_80x50);
    con.goto_xy(1, 26);
    con.write_text("tall");
    con.set_window(2, 2, 20, 20);
    con.set_text_attr(0x31);
    con.goto_xy(4, 5);
    // Only the top 25 rows are written back, which is why "tall" in row 26 survives. Window,
    // cursor and attribute are not part of what is saved: the cursor stays at (2 + 4 - 1, 2 + 5 -
    // 1) = (5, 6).
    con.restore_screen();
    EXPECT_EQ(row_text(machine(), 1, 1, 5), "kept ");
    EXPECT_EQ(row_text(machine(), 25, 1, 7), "bottom ");
    EXPECT_EQ(row_text(machine(), 26, 1, 5), "tall ");
    EXPECT_EQ(con.window(), (Window{2, 2, 20, 20}));
    EXPECT_EQ(cursor(), (ScreenPos{5, 6}));
    EXPECT_EQ(con.text_attr(), 0x31);
}

TEST_F(ScreenTest, ModeSwitchGivesStandardOutputAFreshDriver) {
    platform.stdout_display = true;
    auto out = [this](std::string_view bytes) {
        con.write_stdout({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    };
    // This turns wrapping off and the text bright red, state that the driver keeps between writes
    // and that must not outlast the switch.
    out("\x1b[?7l\x1b[1;31m\x1b[5;5s");
    // The screen is already in this mode, so the reset comes from the call itself and not from a
    // change in the number of rows.
    con.set_text_mode(TextMode::colour_80x25);
    // 80 characters fill row 1, and the 81st reaches row 2 only if wrapping is on; the attribute
    // 07 shows that the red is gone as well.
    out(std::string(81, 'x'));
    EXPECT_EQ(machine().cell(1, 1), (Cell{'x', 0x07}));
    EXPECT_EQ(machine().cell(1, 2), (Cell{'x', 0x07})) << "wrap is on again";
    // The text left the cursor at (2, 2), so the move to (1, 1) comes from the position the new
    // driver holds.
    out("\x1b[u");
    EXPECT_EQ(cursor(), (ScreenPos{1, 1}));
}

} // namespace
} // namespace vok::testing
