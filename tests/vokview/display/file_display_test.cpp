// The file display: bytes on redirected standard output (lines of any length,
// lone LFs, the trailer cut), pacing, pausing, scrolling back at the final
// wait, iCE colours, a pipe shown as the file of its bytes, a record's width
// that is not believed, the screens before, during and after, and the
// scrollback's capacity.
#include "bios_keys.h"
#include "cp437.h"
#include "display_rig.h"
#include "program_exit.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using namespace vok;
using vok::testing::DisplayRig;
using vok::testing::ScratchDir;

namespace {

TEST(FileDisplay, RedirectedOutputCarriesEachLineAndCrLf) {
    const std::string long_line(300, 'x');
    const std::string lf_only = "a\nb\nc\n" + std::string(300, 'y') + "\n";
    const std::string lf_only_out = "a\r\nb\r\nc\r\n" + std::string(300, 'y') + "\r\n";
    // The art is read 64 KiB at a time: a CR LF split between two reads, and a line over many.
    const std::string to_the_cr(65535, 'p');
    const std::string huge(200000, 'h');
    const std::string comment = "COMNT" + std::string(64, 'c');
    struct Case {
        const char* what;
        std::string file;
        std::string out;
    };
    const Case cases[] = {
        {"lines and the record after 0x1A", test::art_file("A\r\nB\r\n", "T", "A"), "A\r\nB\r\n"},
        {"last line without a line end", "A\r\nB", "A\r\nB"},
        {"empty file", "", ""},
        {"0x1A first",
         "\x1a"
         "after",
         ""},
        {"0x1A within a line",
         "ab\x1a"
         "cd\r\n",
         "ab"},
        {"escape sequences pass unchanged", "\x1b[1;31mred\x1b[0m\r\n\x1b[2J", "\x1b[1;31mred\x1b[0m\r\n\x1b[2J"},
        {"a long line whole", long_line + "\r\nend", long_line + "\r\nend"},
        {"a line feed alone ends a line", lf_only, lf_only_out},
        {"CR LF and LF mixed, empty lines kept", "a\r\n\nb\n\r\nc\n\n", "a\r\n\r\nb\r\n\r\nc\r\n\r\n"},
        {"CR LF across two reads", to_the_cr + "\r\nnext", to_the_cr + "\r\nnext"},
        {"a line of 20000 bytes", huge + "\nz", huge + "\r\nz"},
        {"record without 0x1A", "A\r\nB" + test::sauce("T", "A"), "A\r\nB"},
        {"comment block and record without 0x1A", "A\nB\n" + comment + test::sauce("T", "A", 1), "A\r\nB\r\n"},
        {"a long line up to the trailer", huge + comment + test::sauce("T", "A", 1), huge},
        {"announced comments without their id: the art ends at the record",
         "A" + std::string(64, 'c') + test::sauce("T", "A", 1), "A" + std::string(64, 'c')},
        {"0x1A before the trailer still ends the art",
         "A\x1a"
         "B" +
             comment + test::sauce("T", "A", 1),
         "A"},
        {"a record alone", test::sauce("T", "A"), ""},
        {"a record that is not the last bytes is art", test::sauce("T", "A") + "!", test::sauce("T", "A") + "!"},
        {"CR alone ends a line", "a\rb\r\r\nc", "a\r\nb\r\n\r\nc"},
        {"any byte but CR and 0x1A is kept", std::string("\0\x01\xff\x7f", 4), std::string("\0\x01\xff\x7f", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayRig rig;
        rig.platform.type("k");
        rig.show(c.file);
        EXPECT_EQ(rig.platform.stdout_bytes, c.out);
        EXPECT_EQ(rig.platform.keys_left(), 0u);
    }
}

TEST(FileDisplay, OneLineEachTenMilliseconds) {
    DisplayRig rig;
    rig.platform.type("k");
    rig.show(test::numbered_lines(7));
    EXPECT_EQ(rig.platform.clock_ms, 70u);
}

TEST(FileDisplay, PausingTakesAKeyAfterEvery25Lines) {
    struct Case {
        int lines;
        bool pausing;
        ViewMode view_mode;
        std::size_t keys;
    };
    const Case cases[] = {
        {24, true, kView80x25, 1},  {25, true, kView80x25, 2},  {26, true, kView80x25, 2}, {50, true, kView80x25, 3},
        {25, false, kView80x25, 1}, {60, false, kView80x25, 1}, {60, true, kView80x50, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, pausing " + std::to_string(c.pausing));
        {
            DisplayRig rig;
            rig.settings = {c.view_mode, c.pausing};
            rig.platform.type(std::string(c.keys, 'k'));
            rig.show(test::numbered_lines(c.lines));
            EXPECT_EQ(rig.platform.keys_left(), 0u);
            EXPECT_EQ(rig.platform.stdout_bytes, test::numbered_lines(c.lines));
            EXPECT_EQ(rig.platform.clock_ms, 10u * static_cast<unsigned>(c.lines)); // paced with pausing too
        }
        DisplayRig short_of_one;
        short_of_one.settings = {c.view_mode, c.pausing};
        short_of_one.platform.type(std::string(c.keys - 1, 'k'));
        EXPECT_THROW(short_of_one.show(test::numbered_lines(c.lines)), KeysExhausted);
    }
}

TEST(FileDisplay, APauseShowsItsMarkUntilItsKey) {
    for (const ViewMode mode : {kView80x25, kView80x50}) {
        const int rows = mode.rows();
        SCOPED_TRACE(rows);
        const std::string mark_row = std::string(kColumns - kPauseMark.size(), ' ') + std::string(kPauseMark);
        DisplayRig paused;
        paused.platform.stdout_display = true;
        paused.settings = {mode, true};
        EXPECT_THROW(paused.show(test::numbered_lines(30) + "\x1b[" + std::to_string(rows) + ";70Hunder"),
                     KeysExhausted);
        const Machine& m = paused.con.machine();
        EXPECT_EQ(row_text(m, rows), mark_row);
        std::string black_on_grey;
        for (std::size_t i = 0; i < kPauseMark.size(); ++i)
            black_on_grey += "70";
        EXPECT_EQ(screen_attrs(m, rows, rows).substr(2 * (kColumns - kPauseMark.size()), 2 * kPauseMark.size()),
                  black_on_grey);
        EXPECT_EQ(row_text(m, rows == 25 ? 24 : 25, 1, 7), "line 25"); // the art stays as it was

        // The key takes the mark away: the art under it shows again and goes on.
        DisplayRig going_on;
        going_on.platform.stdout_display = true;
        going_on.settings = {mode, true};
        going_on.platform.type("k");
        EXPECT_THROW(going_on.show(test::numbered_lines(30) + "\x1b[" + std::to_string(rows) + ";70Hunder"),
                     KeysExhausted);
        EXPECT_EQ(going_on.con.machine().cell(55, rows).ch, ' ');
        EXPECT_EQ(row_text(going_on.con.machine(), rows, 70, 74), "under");
        EXPECT_EQ(row_text(going_on.con.machine(), rows, 1, 80).find("more"), std::string::npos);
    }
}

TEST(FileDisplay, EscAtAPauseEndsTheDisplayAndTheFinalWaitStillTakesAKey) {
    DisplayRig rig;
    rig.settings.pausing = true;
    rig.platform.type("\x1b"
                      "k"
                      "left for the loop");
    rig.show(test::numbered_lines(60));
    EXPECT_EQ(rig.platform.stdout_bytes, test::numbered_lines(25));
    EXPECT_EQ(rig.platform.keys_left(), 17u);

    // An extended key at a pause is not Esc; its scan code feeds the next pause.
    DisplayRig extended;
    extended.settings.pausing = true;
    extended.platform.press_extended(72);
    extended.platform.type("k");
    extended.show(test::numbered_lines(60));
    EXPECT_EQ(extended.platform.stdout_bytes, test::numbered_lines(60));
    EXPECT_EQ(extended.platform.keys_left(), 0u);
}

TEST(FileDisplay, KeysTypedDuringADisplayWithoutPausingWaitForItsEnd) {
    DisplayRig rig;
    rig.platform.type("abc");
    rig.show(test::numbered_lines(40));
    EXPECT_EQ(rig.platform.keys_left(), 2u);
}

TEST(FileDisplay, ClearsToWhiteOnBlackThenRestoresTheMainScreen) {
    DisplayRig rig;
    rig.platform.start_attr = 0x1E;
    Console con(rig.platform);
    con.set_text_background(7);
    con.write_text("main screen");
    con.set_window(5, 9, 17, 14);
    const std::string before_text = screen_text(con.machine());
    const std::string before_attrs = screen_attrs(con.machine());

    test::write_file("ART.VOK", "hello\r\n");
    EXPECT_THROW(show_file(con, rig.settings, "ART.VOK"), KeysExhausted);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(con.machine().cell(col, row), (Cell{' ', 0x0F}));
    EXPECT_EQ(con.machine().cursor, (ScreenPos{80, 24}));
    EXPECT_EQ(con.machine().cursor_shape, CursorShape::hidden);
    EXPECT_EQ(rig.platform.stdout_bytes, "hello\r\n");

    rig.platform.type("k");
    Console again(rig.platform);
    again.set_text_background(7);
    again.write_text("main screen");
    again.set_window(5, 9, 17, 14);
    show_file(again, rig.settings, "ART.VOK");
    EXPECT_EQ(screen_text(again.machine()), before_text);
    EXPECT_EQ(screen_attrs(again.machine()), before_attrs);
    EXPECT_EQ(again.text_attr(), 127);
    EXPECT_EQ(again.screen_rows(), 25);
}

TEST(FileDisplay, TallModeOnTheDisplayShowsFiftyRows) {
    DisplayRig rig;
    rig.platform.stdout_display = true;
    rig.settings = {kView80x50, false};
    EXPECT_THROW(rig.show(test::numbered_lines(40)), KeysExhausted);
    EXPECT_EQ(rig.con.screen_rows(), 50);
    EXPECT_EQ(row_text(rig.con.machine(), 1, 1, 8), "line 1  ");
    EXPECT_EQ(row_text(rig.con.machine(), 40, 1, 8), "line 40 ");
    EXPECT_EQ(rig.platform.stdout_bytes, "");

    rig.platform.type("k");
    rig.show(test::numbered_lines(40));
    EXPECT_EQ(rig.con.screen_rows(), 25);
}

TEST(FileDisplay, AMissingFileEndsTheProgramWithARunTimeError) {
    DisplayRig rig;
    try {
        show_file(rig.con, rig.settings, "GONE.VOK");
        FAIL() << "the display went on";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 2);
    }
    EXPECT_EQ(rig.platform.stdout_bytes.rfind("Runtime error 002", 0), 0u);
}

} // namespace

namespace {

// The line number shown on a screen row of numbered lines, 0 for a blank row.
int line_on_row(const Machine& m, int row) {
    const std::string text = row_text(m, row, 1, 12);
    return text.rfind("line ", 0) == 0 ? std::stoi(text.substr(5)) : 0;
}

constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73, kEnd = 79, kDown = 80, kPageDown = 81;

TEST(FileDisplay, TheFinalWaitScrollsBackThroughTheRowsScrolledOff) {
    struct Case {
        int lines;
        ViewMode mode;
        std::vector<std::uint8_t> keys; // scan codes of extended keys
        int first, last;                // the lines on the top and bottom rows afterwards
        int cursor_row;
        int terminal_rows = 0; // a shorter terminal's height
    };
    // 30 lines on 25 rows: lines 1 to 6 scrolled off, 7 to 30 on rows 1 to 24 and a blank bottom row.
    // A terminal shorter than the screen shows the rows around the cursor, which goes to the edge of
    // its view in the direction of each move; a page is the terminal's height.
    const Case cases[] = {
        {30, kView80x25, {}, 7, 0, 24},
        {30, kView80x25, {kHome}, 1, 25, 1},
        {30, kView80x25, {kHome, kPageDown}, 7, 0, 25},
        {30, kView80x25, {kUp}, 6, 30, 1},
        {30, kView80x25, {kPageUp}, 1, 25, 1},
        {30, kView80x25, {kHome, kUp, kDown, kDown}, 3, 27, 25},
        {30, kView80x25, {kHome, kEnd}, 7, 0, 25},
        {30, kView80x25, {kDown, kDown}, 7, 0, 24},
        {300, kView80x25, {kHome}, 1, 25, 1},
        {300, kView80x25, {kHome, kPageDown, kPageDown}, 51, 75, 25},
        {300, kView80x25, {kPageUp}, 252, 276, 1},
        {300, kView80x25, {kPageUp, kUp, kUp}, 250, 274, 1},
        {300, kView80x25, {kHome, kEnd, kUp}, 276, 300, 1},
        {300, kView80x50, {}, 252, 0, 49},
        {300, kView80x50, {kHome}, 1, 50, 1},
        {300, kView80x50, {kHome, kPageDown}, 51, 100, 50},
        {300, kView80x50, {kPageUp}, 202, 251, 1},
        {30, kView80x50, {kHome, kUp, kPageUp}, 1, 0, 49}, // nothing scrolled off: nothing to move to
        // A 24-row terminal: at the end it shows rows 2 to 25 (lines 278 to 300 and the blank row).
        {300, kView80x25, {}, 277, 0, 25, 24},
        {300, kView80x25, {kPageUp}, 254, 278, 1, 24},
        {300, kView80x25, {kPageUp, kPageDown}, 277, 0, 25, 24},
        {300, kView80x25, {kHome, kPageDown}, 25, 49, 24, 24},
        {300, kView80x25, {kHome, kEnd, kUp}, 277, 0, 1, 24},
        {30, kView80x25, {kHome, kPageDown}, 7, 0, 25, 24},
        // 50 rows on 24: the view moves down the screen below the rows that scrolled off.
        {30, kView80x50, {kHome}, 1, 0, 1, 24},
        {30, kView80x50, {kHome, kPageDown}, 1, 0, 48, 24},
        {30, kView80x50, {kHome, kPageDown, kPageDown, kPageUp}, 1, 0, 3, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines in " + std::to_string(c.mode.rows()) + " rows, " +
                     std::to_string(c.keys.size()) + " keys");
        DisplayRig rig;
        rig.platform.stdout_display = true;
        rig.settings.view_mode = c.mode;
        rig.platform.terminal_rows = c.terminal_rows;
        for (const std::uint8_t k : c.keys)
            rig.platform.press_extended(k);
        EXPECT_THROW(rig.show(test::numbered_lines(c.lines)), KeysExhausted); // still waiting
        const Machine& m = rig.con.machine();
        EXPECT_EQ(line_on_row(m, 1), c.first);
        EXPECT_EQ(line_on_row(m, c.mode.rows()), c.last);
        EXPECT_EQ(m.cursor, (ScreenPos{80, c.cursor_row}));
        EXPECT_EQ(screen_attrs(m, 2, 2), screen_attrs(m, 3, 3)); // the rows keep the colour they were drawn in
    }
}

TEST(FileDisplay, EscTypedDuringThePlayingEndsItAndTheFinalWaitFollows) {
    struct Timed {
        std::uint64_t at_ms;
        std::uint8_t ascii;
    };
    struct Case {
        const char* what;
        std::vector<Timed> typed;
        int last_line;         // the last line played
        std::size_t keys_left; // of the one key scripted for the final wait
    };
    // 300 lines, one each 10 ms: line N has been written by N * 10 ms.
    const Case cases[] = {
        {"nothing typed", {}, 300, 0},
        {"Esc at 1 s", {{1000, bios::kEsc}}, 100, 0},
        {"Esc while the first line waits", {{5, bios::kEsc}}, 1, 0},
        {"a key before Esc still ends the final wait", {{500, 'x'}, {1000, bios::kEsc}}, 100, 1},
        {"a key alone waits for the end", {{500, 'x'}}, 300, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayRig rig;
        for (const Timed& t : c.typed)
            rig.platform.press_at(t.at_ms, {t.ascii, 0});
        rig.platform.type("k");
        rig.show(test::numbered_lines(300));
        EXPECT_EQ(rig.platform.stdout_bytes, test::numbered_lines(c.last_line));
        EXPECT_EQ(rig.platform.keys_left(), c.keys_left);
        EXPECT_EQ(rig.platform.clock_ms, 10u * static_cast<unsigned>(c.last_line));
    }

    // The rows played before Esc can be scrolled back to.
    DisplayRig rig;
    rig.platform.stdout_display = true;
    rig.platform.press_at(1000, {bios::kEsc, 0});
    rig.platform.press_extended(kHome);
    EXPECT_THROW(rig.show(test::numbered_lines(300)), KeysExhausted);
    EXPECT_EQ(line_on_row(rig.con.machine(), 1), 1);
    EXPECT_EQ(line_on_row(rig.con.machine(), 25), 25);
}

TEST(FileDisplay, AnyOtherKeyEndsTheScrollBackAndTheLiveScreenComesBack) {
    const std::string art = "\x1b[1;33;44m" + test::numbered_lines(300);
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "F1" : "a character");
        MemoryPlatform p;
        p.stdout_display = true;
        Console con(p);
        ScratchDir dir(ScratchDir::entered);
        test::write_file("ART.VOK", art);
        ShownArt shown(con);
        play_file(con, {}, "ART.VOK", shown);
        EXPECT_EQ(shown.history().size(), 276u);
        const std::string live = screen_text(con.machine()) + screen_attrs(con.machine());
        p.press_extended(kHome);
        if (extended)
            p.press_extended(59);
        else
            p.type("q");
        p.type("left");
        scroll_back(con, shown);
        EXPECT_EQ(screen_text(con.machine()) + screen_attrs(con.machine()), live);
        EXPECT_EQ(p.keys_left(), 4u);
        EXPECT_EQ(con.machine().cell(1, 1).attr, 0x1E);
    }
}

// At most one bell each 250 ms: a line of bells is one ring, a bell a line
// (a line each 10 ms) four rings a second.
TEST(FileDisplay, TheArtsBellRingsDuringTheDisplayAtMostFourTimesASecond) {
    struct Case {
        std::string art;
        int bells;
    };
    std::string bell_lines;
    for (int i = 0; i < 100; ++i)
        bell_lines += "\a\r\n";
    const Case cases[] = {
        {"a\ab\r\n\a", 1},
        {std::string(5000, '\a'), 1},
        {bell_lines, 4},
    };
    for (const auto& c : cases) {
        DisplayRig rig;
        rig.platform.stdout_display = true;
        rig.platform.type("k");
        rig.show(c.art);
        EXPECT_EQ(rig.platform.bells, c.bells);
    }
}

TEST(FileDisplay, ARecordWithTheIceFlagTurnsBlinkOffForThatDisplayOnly) {
    struct Case {
        const char* what;
        std::string file;
        bool ice;
    };
    std::string ice_record = test::sauce("T", "A");
    ice_record[105] = 0x13;
    std::string other_flags = test::sauce("T", "A");
    other_flags[105] = 0x12;
    const Case cases[] = {
        {"TFlags bit 0", "art\x1a" + ice_record, true},
        {"other flags", "art\x1a" + other_flags, false},
        {"no record", "art", false},
        {"switched on by the art", "\x1b[?33hart", true},
        {"switched off by the art", "\x1b[?33lart\x1a" + ice_record, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayRig rig;
        rig.platform.stdout_display = true;
        EXPECT_THROW(rig.show(c.file), KeysExhausted);
        EXPECT_EQ(rig.con.machine().ice_colours, c.ice);
        rig.platform.type("k");
        rig.show(c.file);
        EXPECT_FALSE(rig.con.machine().ice_colours) << "the main screen blinks again";
    }
}

// A pipe is played as the file of its bytes is: the trailer, found at the
// pipe's end, is cut and lends its iCE flag to the rows on the screen.
TEST(FileDisplay, APipeShowsAsTheFileOfItsBytes) {
    std::string ice_record = test::sauce("T", "A");
    ice_record[105] = 0x01;
    const std::string art = "\x1b[5;44mblink or bright\r\nline two\r\n" + ice_record;
    auto shown = [&art](bool piped) {
        ScratchDir dir(ScratchDir::entered);
        MemoryPlatform p;
        p.stdout_display = true;
        Console con(p);
        std::string path = "ART.ANS";
        int fds[2] = {-1, -1};
        if (piped) {
            EXPECT_EQ(::pipe(fds), 0);
            EXPECT_EQ(::write(fds[1], art.data(), art.size()), static_cast<ssize_t>(art.size()));
            ::close(fds[1]);
            path = "/proc/self/fd/" + std::to_string(fds[0]);
        } else {
            test::write_file(path, art);
        }
        ShownArt shown(con);
        EXPECT_EQ(play_file(con, {}, path, shown), "");
        if (piped) ::close(fds[0]);
        EXPECT_TRUE(shown.canvas().ice_colours);
        EXPECT_TRUE(con.machine().ice_colours);
        return screen_text(con.machine()) + screen_attrs(con.machine());
    };
    const std::string from_file = shown(false);
    EXPECT_EQ(shown(true), from_file);
    EXPECT_EQ(from_file.find("SAUCE"), std::string::npos);
}

// A record claiming more columns than a canvas holds is not believed: the art
// shows 80 wide, as it would with no record.
TEST(FileDisplay, ARecordClaimingMoreColumnsThanACanvasHoldsShows80Wide) {
    const std::string art = "\x1b[44m" + std::string(80, 'w') + "\x1b[0mnext\r\n";
    auto shown = [](const std::string& file, int& width) {
        ScratchDir dir(ScratchDir::entered);
        MemoryPlatform p;
        p.stdout_display = true;
        Console con(p);
        test::write_file("ART.ANS", file);
        ShownArt shown(con);
        EXPECT_EQ(play_file(con, {}, "ART.ANS", shown), "");
        width = shown.canvas().width();
        return screen_text(con.machine()) + screen_attrs(con.machine());
    };
    int plain_width = 0, lying_width = 0;
    const std::string plain = shown(art, plain_width);
    EXPECT_EQ(shown(art + '\x1a' + test::wide_sauce(65535), lying_width), plain);
    EXPECT_EQ(lying_width, 80);
    EXPECT_EQ(plain_width, 80);
}

// The bound is in cells: 10,000 rows of 80 columns, fewer of wider art.
TEST(Scrollback, KeepsTheNewestRowsInTheirOrder) {
    for (const int width : {80, 132}) {
        SCOPED_TRACE(width);
        ArtScrollback history(width);
        const std::size_t kept = kScrollbackCells / static_cast<std::size_t>(width);
        std::vector<ArtCell> row(static_cast<std::size_t>(width));
        for (std::size_t i = 1; i <= kept + 50; ++i) {
            row[0] = {cp437_to_unicode(static_cast<std::uint8_t>(i % 256)), static_cast<std::uint8_t>(i / 256), {}, {}};
            row.back() = row[0];
            history.row_scrolled_off(row, false);
        }
        ASSERT_EQ(history.size(), kept);
        auto number = [&history](std::size_t i) {
            return cp437_byte(history.row(i)[0].ch) + 256 * history.row(i)[0].attr;
        };
        EXPECT_EQ(number(0), 51);
        EXPECT_EQ(number(1), 52);
        EXPECT_EQ(number(kept - 1), static_cast<int>(kept + 50));
        const std::span<const ArtCell> newest = history.row(kept - 1);
        EXPECT_EQ(newest.back(), newest.front());
        // Two bytes a cell, in blocks of 64 KiB, and two words a row for what no row keeps beside it.
        EXPECT_LE(history.bytes_reserved(), kScrollbackCells * 2 + 64 * 1024 + kept * 16);
    }
}

} // namespace

// P at the final wait: the art asked for as a picture where the display shows
// images (from the start with --pictures), the notice and a key elsewhere;
// neither ends the display, and the frames after it ask for text again.
TEST(FileDisplay, PSwitchesToThePictureViewWhereImagesShow) {
    struct Case {
        const char* what;
        bool images, option;
        std::string keys;
        bool pictured;
    };
    const Case cases[] = {
        {"images", true, false, "Pq", true},
        {"images, p", true, false, "pq", true},
        {"images, switched back", true, false, "PPq", true},
        {"no key, no picture", true, false, "q", false},
        {"started in it", true, true, "q", true},
        {"no images: the notice takes a key", false, false, "Pxq", false},
        {"no images, started in text", false, true, "q", false},
    };
    for (const Case& c : cases) {
        DisplayRig rig;
        rig.platform.pictures = c.images;
        rig.settings.pictures = c.option;
        rig.platform.type(c.keys);
        rig.show("\x1b[1;33mart\r\n");
        EXPECT_EQ(rig.platform.keys_left(), 0u) << c.what;
        EXPECT_EQ(rig.platform.picture_presents > 0, c.pictured) << c.what;
        EXPECT_FALSE(rig.con.frame().picture) << c.what << ": the next frame is text";
        EXPECT_EQ(screen_text(rig.con.machine()).find("This terminal"), std::string::npos) << c.what;
    }
}
