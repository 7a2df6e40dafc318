// Files shown on their own (vokview FILE...) on the in-memory machine: the
// key that ends one final wait shows the next, Esc or q ends them all; the
// art stays on the screen, the program ends with 0, and the cursor waits for
// the prompt on the line below the art; the viewer started with the command
// line's view mode, pace and mask.
#include "lone_file.h"
#include "program_exit.h"
#include "scratch_dir.h"
#include "test_files.h"
#include "testing/memory_platform.h"
#include "viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vok;
using vok::testing::ScratchDir;

namespace {

struct LoneCase {
    std::string art;
    ViewMode mode;
    ScreenPos cursor;         // where the shell's prompt will start
    std::string last_art_row; // its first eight cells
};

TEST(LoneFile, TheArtStaysAndTheCursorWaitsBelowIt) {
    const LoneCase cases[] = {
        {test::numbered_lines(3), kView80x25, {1, 4}, "line 3  "},
        {test::numbered_lines(25), kView80x25, {1, 25}, "line 25 "}, // the last line end scrolled the art up
        // Art that draws on the bottom row fills the screen: the prompt's new line scrolls it.
        {"top\x1b[25;1Hbottom\x1b[1;1H", kView80x25, {80, 25}, "bottom  "},
        {test::numbered_lines(40), kView80x50, {1, 41}, "line 40 "},
    };
    for (const LoneCase& c : cases) {
        ScratchDir dir(ScratchDir::entered);
        test::write_file("any name.txt", c.art);
        MemoryPlatform p;
        p.stdout_display = true;
        p.type("q");
        Console con(p);
        ViewerSettings settings;
        settings.view_mode = c.mode;
        int code = -1;
        try {
            show_lone_files(con, settings, std::vector<std::string>{"any name.txt"});
        } catch (const ProgramExit& e) {
            code = e.code;
        }
        EXPECT_EQ(code, 0) << c.last_art_row;
        EXPECT_EQ(p.keys_left(), 0u) << c.last_art_row;
        EXPECT_EQ(con.screen_rows(), c.mode.rows()) << c.last_art_row;
        EXPECT_EQ(con.machine().cursor, c.cursor) << c.last_art_row;
        EXPECT_EQ(con.machine().cursor_shape, CursorShape::normal) << c.last_art_row;
        const int last_row = c.cursor.col == 1 ? c.cursor.row - 1 : c.cursor.row;
        EXPECT_EQ(row_text(con.machine(), last_row, 1, 8), c.last_art_row);
    }
}

TEST(LoneFile, AFileThatCannotBeReadEndsWithItsRunTimeError) {
    ScratchDir dir(ScratchDir::entered);
    MemoryPlatform p;
    Console con(p);
    int code = -1;
    try {
        show_lone_files(con, {}, std::vector<std::string>{"missing.ans"});
    } catch (const ProgramExit& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 2);
}

TEST(LoneFile, EachFileInTurnUntilEscOrQ) {
    struct Case {
        const char* what;
        std::vector<BiosKey> keys; // one for each final wait
        std::string shown;
    };
    const Case cases[] = {
        {"any key shows the next", {{'x', 0}, {' ', 0}, {'z', 0}}, "A\r\nB\r\nC\r\n"},
        {"an extended key too", {{0, 59}, {'\r', 0}, {27, 0}}, "A\r\nB\r\nC\r\n"},
        {"Esc ends them all", {{27, 0}}, "A\r\n"},
        {"q ends them all", {{'x', 0}, {'q', 0}}, "A\r\nB\r\n"},
        {"Q as well", {{'Q', 0}}, "A\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir(ScratchDir::entered);
        for (const char* name : {"A", "B", "C"})
            test::write_file(std::string(name) + ".ans", std::string(name) + "\r\n");
        MemoryPlatform p;
        for (const BiosKey& k : c.keys)
            p.press(k);
        Console con(p);
        int code = -1;
        try {
            show_lone_files(con, {}, std::vector<std::string>{"A.ans", "B.ans", "C.ans"});
        } catch (const ProgramExit& e) {
            code = e.code;
        }
        EXPECT_EQ(code, 0);
        EXPECT_EQ(p.stdout_bytes, c.shown);
        EXPECT_EQ(p.keys_left(), 0u);
    }
}

// A picture that does not load is one the user asked for and did not get: its
// notice waits for a key, the next file is still shown, and the program ends
// with 1 and a line naming the file for standard error.
TEST(LoneFile, AFileNotShownEndsWithOneAndALineForStandardError) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("BAD.XB", std::string("XBIN\x1a\x00\x00\x01\x00\x10\x00", 11));
    test::write_file("A.ans", "A\r\n");
    MemoryPlatform p;
    p.type("xx");
    Console con(p);
    std::string not_shown;
    int code = -1;
    try {
        show_lone_files(con, {}, std::vector<std::string>{"BAD.XB", "A.ans"}, &not_shown);
    } catch (const ProgramExit& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(p.stdout_bytes, "A\r\n");
    EXPECT_EQ(not_shown, "vokview: BAD.XB: Not shown: an XBin 0 columns wide (at most 1024).\n");
}

// The command line's view mode and pace: the list starts as if M had been
// pressed, and the settings line says so.
TEST(ViewerStart, TheTallModeAndThePaceFromTheCommandLine) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("A.VOK", test::art_file("art\r\n", "Title", "Artist"));
    MemoryPlatform p;
    p.type(" ");
    Console con(p);
    ViewerSettings start;
    start.view_mode = kView80x50;
    start.baud = 9600;
    Viewer viewer(con, start);
    EXPECT_THROW(viewer.run(), KeysExhausted);
    EXPECT_EQ(viewer.settings().view_mode, kView80x50);
    EXPECT_EQ(viewer.settings().baud, 9600);
    EXPECT_FALSE(viewer.settings().pausing);
    EXPECT_EQ(row_text(con.machine(), 22, 44, 48), "80x50");
}

// The command line's mask is the catalogue's first, shown where D writes one.
TEST(ViewerStart, TheFirstMaskFromTheCommandLine) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("A.VOK", test::art_file("art\r\n", "Title", "Artist"));
    test::write_file("b.ans", test::art_file("art\r\n", "Other", "Someone"));
    MemoryPlatform p;
    p.type(" ");
    Console con(p);
    Viewer viewer(con, {}, "*.ANS");
    EXPECT_THROW(viewer.run(), KeysExhausted);
    ASSERT_EQ(viewer.catalogue().count(), 1);
    EXPECT_EQ(viewer.catalogue().names(1).path, "b.ans");
    EXPECT_EQ(row_text(con.machine(), 22, 5, 27), "   Mask: *.ANS         ");
}

} // namespace
