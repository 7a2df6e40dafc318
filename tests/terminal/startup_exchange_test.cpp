// The start-up exchange without a terminal: the bytes of the queries and the
// probes, the answers gathered from replies (the probes' verdicts among them),
// and the wait for the fence over explicit time, with the answers that come late.
#include "terminal/startup_exchange.h"
#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

using namespace vok;

namespace {

using Kind = TerminalReply::Kind;

TerminalReply cursor(int row, int col) { return {.kind = Kind::cursor_position, .row = row, .col = col}; }

// The red, green and blue values are the components as the reply carries them, so 1, 2, 3 stands
// for the very colour the rendition probe sets. When rgb is false the reply names no 24-bit
// colour.
TerminalReply rendition(bool rgb, std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    return {.kind = Kind::rendition_report, .red = r, .green = g, .blue = b, .rgb_foreground = rgb};
}

} // namespace

// Compares whole byte strings, because the order matters as much as the content: a terminal
// answers queries in turn, so the reply to the last one shows that the earlier ones have been
// answered or will not be.
TEST(StartupExchange, QueriesEndWithTheFence) {
    const std::string plain = startup_queries({});
    for (std::string_view off : {"\x1b[?1000l", "\x1b[?1002l", "\x1b[?1003l", "\x1b[?1006l", "\x1b[?1015l"})
        EXPECT_NE(plain.find(off), std::string::npos) << "mouse mode left on: " << off.substr(1);
    // The tail asks for the state of mode 2026, then the cursor position, then the device
    // attributes. The last is the fence, since practically every terminal answers it, so nothing
    // may be appended after it.
    EXPECT_TRUE(plain.ends_with("\x1b[?2026$p\x1b[6n\x1b[c"));
    EXPECT_EQ(plain.find("\x1b]4;"), std::string::npos);
    const std::string with_palette = startup_queries({.palette = true});
    // The palette queries start straight after the cursor query, at colour 0, and the next check
    // pins colour 15 as the last before the fence. A palette answer therefore arrives ahead of the
    // fence's.
    EXPECT_NE(with_palette.find("\x1b[6n\x1b]4;0;?\x07\x1b]4;1;?\x07"), std::string::npos);
    EXPECT_TRUE(with_palette.ends_with("\x1b]4;15;?\x07\x1b[c"));
    // The name matches alone or with a suffix, so linux-16color counts as linux while xterm does
    // not.
    EXPECT_TRUE(has_vga_palette("linux"));
    EXPECT_TRUE(has_vga_palette("linux-16color"));
    EXPECT_FALSE(has_vga_palette("xterm"));
}

TEST(StartupExchange, AnswersGatheredFromReplies) {
    using Kind = TerminalReply::Kind;
    TerminalAnswers answers;
    answers.take({.kind = Kind::mode_report, .mode = 2026, .mode_state = 2});
    answers.take({.kind = Kind::cursor_position, .row = 12, .col = 40});
    // Only colours 0 to 14 are answered here, which leaves the palette one short. Red steps by
    // 0x1111, so colour 1 gets 0x1111, or 17 once brought down to 8 bits.
    for (int i = 0; i < 15; ++i)
        answers.take({.kind = Kind::palette_colour,
                      .colour_index = i,
                      .red = static_cast<std::uint16_t>(i * 0x1111),
                      .green = 0xFFFF,
                      .blue = 0});
    // Index 200 lies outside the sixteen colours. Were it counted as an answer, it would be the
    // sixteenth and full_palette would wrongly hold a value below.
    answers.take({.kind = Kind::palette_colour, .colour_index = 200, .red = 1, .green = 2, .blue = 3});
    EXPECT_FALSE(answers.fence_answered);
    EXPECT_TRUE(answers.synchronized_output);
    EXPECT_TRUE(answers.cursor_known);
    EXPECT_EQ(answers.cursor_row, 12);
    EXPECT_EQ(answers.cursor_col, 40);
    EXPECT_FALSE(answers.full_palette()) << "colour 15 not answered yet";
    // The channels test rounding from 16 to 8 bits by dividing by 257: 0xCDCD gives 205, 0x8000
    // gives 127.5 and so 128, and 0x00FF gives 0.99 and so 1. Keeping just the high byte would
    // turn that last one into 0.
    answers.take({.kind = Kind::palette_colour, .colour_index = 15, .red = 0xCDCD, .green = 0x8000, .blue = 0x00FF});
    answers.take({.kind = Kind::device_attributes});
    EXPECT_TRUE(answers.fence_answered);
    const auto palette = answers.full_palette();
    ASSERT_TRUE(palette);
    EXPECT_EQ((*palette)[0], (Rgb8{0, 255, 0}));
    EXPECT_EQ((*palette)[1], (Rgb8{17, 255, 0}));
    EXPECT_EQ((*palette)[15], (Rgb8{205, 128, 1}));

    TerminalAnswers unknown_mode;
    // State 0 in a mode report means the terminal does not know the mode. State 2 above means
    // known but switched off, which is enough to use it.
    unknown_mode.take({.kind = Kind::mode_report, .mode = 2026, .mode_state = 0});
    EXPECT_FALSE(unknown_mode.synchronized_output);
}

TEST(StartupExchange, ProbesGoBetweenTheCursorReportAndTheFenceAndLeaveNothing) {
    const std::string all = startup_queries({.palette = true, .repeat = true, .direct = true});
    const auto at = [&](std::string_view part) { return all.find(part); };
    // Repeat probe: saved cursor, a blank and two repeats, the cursor asked, then the blanks erased.
    const std::string_view repeat = "\x1b"
                                    "7 \x1b[2b\x1b[6n\x1b"
                                    "8\x1b[K";
    // Saves the cursor, sets the foreground to 1, 2, 3, asks for the current rendition and
    // restores the cursor. The restore also brings back the saved rendition, so the odd colour
    // does not leak into later text. The literal is split because a digit right after \x1b would
    // be read as part of the hex escape.
    const std::string_view direct = "\x1b"
                                    "7\x1b[38;2;1;2;3m\x1bP$qm\x1b\\\x1b"
                                    "8";
    ASSERT_NE(at(repeat), std::string::npos);
    ASSERT_NE(at(direct), std::string::npos);
    // The plain cursor query has to precede the probe's, as cursor reports carry no label and are
    // told apart only by their order.
    EXPECT_LT(at("\x1b[6n"), at(repeat));
    EXPECT_LT(at(repeat), at("\x1b]4;0;?"));
    EXPECT_TRUE(all.ends_with(std::string(direct) + "\x1b[c"));
    EXPECT_TRUE(all.starts_with(kMouseOff));
    EXPECT_EQ(startup_queries({}).find("\x1b[2b"), std::string::npos) << "no probe unless asked";
}

TEST(StartupExchange, ProbeVerdicts) {
    struct Case {
        const char* name;
        std::vector<TerminalReply> replies;
        bool repeat, direct;
    };
    // The repeat verdict compares two cursor reports. A blank and two repeats move the cursor
    // three cells, so 10 to 13 passes, while 10 to 11 means only the blank was printed. From
    // column 79 of 80 the move is cut to one cell, and the verdict falls to the harmless side: no
    // repeats.
    const Case cases[] = {
        {"repeats: three cells on", {cursor(5, 10), cursor(5, 13)}, true, false},
        {"ignores the repeat: one cell on", {cursor(5, 10), cursor(5, 11)}, false, false},
        {"at the right edge the cursor stops short", {cursor(5, 79), cursor(5, 80)}, false, false},
        {"another row is no repeat", {cursor(5, 78), cursor(6, 1)}, false, false},
        {"no probe report at all", {cursor(5, 10)}, false, false},
        {"the 24-bit colour kept", {rendition(true, 1, 2, 3)}, false, true},
        {"mapped to the palette", {rendition(false, 0, 0, 0)}, false, false},
        {"another 24-bit colour", {rendition(true, 0, 0, 0)}, false, false},
    };
    for (const Case& c : cases) {
        TerminalAnswers answers;
        for (const TerminalReply& r : c.replies)
            answers.take(r);
        EXPECT_EQ(answers.repeat_works, c.repeat) << c.name;
        EXPECT_EQ(answers.direct_colour, c.direct) << c.name;
        // Cases made of rendition reports alone expect column 0, the value left when no cursor
        // report was taken.
        EXPECT_EQ(answers.cursor_col, c.replies[0].kind == Kind::cursor_position ? c.replies[0].col : 0)
            << c.name << ": the first report is the shell's cursor";
    }
}

TEST(StartupExchange, TheWaitForTheFence) {
    KeyDecoder decoder;
    {
        StartupExchange quiet; // the first frame waits briefly, then the late answers come in
        (void)quiet.begin({.repeat = true}, decoder, 1000);
        // The wait runs 200 ms from the start at 1000, so it is over at 1200 exactly and stays at
        // 0 rather than going negative.
        EXPECT_EQ(quiet.wait_left(1000), 200);
        EXPECT_EQ(quiet.wait_left(1199), 1);
        EXPECT_EQ(quiet.wait_left(1200), 0);
        quiet.end();
        EXPECT_FALSE(quiet.paced());
        // Counted from begin, not from end: 1000 plus 1500.
        EXPECT_EQ(quiet.fence_due(), 2500u) << "awaited at the end until the quiet terminal's wait";
        EXPECT_EQ(quiet.take(cursor(3, 1)), StartupExchange::Late::nothing);
        EXPECT_EQ(quiet.take(cursor(3, 4)), StartupExchange::Late::nothing);
        // The fence owed comes late: every answer is in, then each fence is a frame's.
        EXPECT_EQ(quiet.take({.kind = Kind::device_attributes}), StartupExchange::Late::all_answered);
        EXPECT_TRUE(quiet.paced());
        EXPECT_TRUE(quiet.answers().repeat_works);
        EXPECT_FALSE(quiet.fence_due());
        EXPECT_EQ(quiet.take({.kind = Kind::device_attributes}), StartupExchange::Late::frame_answer);
    }
    {
        StartupExchange silent;
        (void)silent.begin({}, decoder, 0);
        // Ending the wait without a fence leaves it owed. Forgetting it drops only the due time,
        // so the next device attributes reply is still taken as the start-up's and not as a
        // frame's.
        silent.end();
        silent.forget_fence(); // its wait at a stop or the end ran out
        EXPECT_FALSE(silent.fence_due());
        EXPECT_EQ(silent.take({.kind = Kind::device_attributes}), StartupExchange::Late::all_answered)
            << "still the fence should it come";
    }
    {
        StartupExchange answered;
        (void)answered.begin({.palette = true}, decoder, 0);
        answered.take({.kind = Kind::device_attributes});
        // The fence came in time, so nothing is left to wait for although 170 of the 200 ms
        // remain. The missing palette does not hold up the start.
        EXPECT_EQ(answered.wait_left(30), 0);
        answered.end();
        EXPECT_TRUE(answered.paced());
        EXPECT_FALSE(answered.fence_due());
        EXPECT_EQ(answered.take({.kind = Kind::device_attributes}), StartupExchange::Late::frame_answer);
        EXPECT_FALSE(answered.take_palette());
        // The palette completes late, once.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(answered.take({.kind = Kind::palette_colour, .colour_index = i}),
                      i < 15 ? StartupExchange::Late::nothing : StartupExchange::Late::palette_complete);
        // The flag is cleared by reading it, so a caller applies the new palette once. A further
        // answer for colour 3 does not raise it again.
        EXPECT_TRUE(answered.take_palette());
        EXPECT_FALSE(answered.take_palette());
        EXPECT_EQ(answered.take({.kind = Kind::palette_colour, .colour_index = 3}), StartupExchange::Late::nothing);
    }
}

TEST(StartupExchange, TheShellsLinesDownToTheCursorArePushedUp) {
    struct Case {
        const char* name;
        std::vector<TerminalReply> replies;
        TerminalSize size;
        std::size_t pushed;
    };
    // The count is the cursor's row, less one when the cursor is in column 1 and its line is still
    // empty: row 12 gives 12 at column 40 but 11 at column 1. Row 90 is capped at the 25 rows of
    // the screen, and with no report the count is 25 - 1 = 24.
    const Case cases[] = {
        {"inside a line: that line too", {cursor(12, 40)}, {80, 25}, 12},
        {"at the start of a line: the lines above", {cursor(12, 1)}, {80, 25}, 11},
        {"on the last row", {cursor(50, 3)}, {100, 50}, 50},
        {"a report past the screen", {cursor(90, 3)}, {80, 25}, 25},
        {"no report: all but the last row", {}, {80, 25}, 24},
    };
    for (const Case& c : cases) {
        TerminalAnswers answers;
        for (const TerminalReply& r : c.replies)
            answers.take(r);
        const std::string rows = std::to_string(c.size.rows);
        // The cursor goes to the last row first, because a newline scrolls the screen only from
        // there. Each newline then pushes one line up.
        EXPECT_EQ(shell_lines_pushed(answers, c.size), "\x1b[" + rows + "H" + std::string(c.pushed, '\n')) << c.name;
    }
}

TEST(StartupExchange, GraphicsAskedWhereTheyCanBeAndTheirVerdicts) {
    const std::string asked = startup_queries({.graphics = true});
    EXPECT_TRUE(asked.ends_with("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[c"));
    EXPECT_EQ(startup_queries({}).find("\x1b_G"), std::string::npos) << "not asked unless asked for";
    for (const char* term : {"xterm-256color", "xterm-kitty", "foot", "mlterm", "wezterm", ""})
        EXPECT_TRUE(asks_graphics(term)) << term;
    // A name counts with its suffix here too, so screen-256color is ruled out along with screen.
    for (const char* term : {"linux", "linux-16color", "screen", "screen-256color", "tmux-256color"})
        EXPECT_FALSE(asks_graphics(term)) << term << ": shows none, or takes the query as a title";

    struct Case {
        const char* name;
        std::vector<TerminalReply> replies;
        bool kitty, sixel;
        int cell_width, cell_height;
    };
    // A cell size reply carries the height in row and the width in col. With a height of 0 the
    // whole reply is dropped, so the width stays 0 as well instead of becoming 8.
    const Case cases[] = {
        {"kitty",
         {{.kind = Kind::graphics_answer, .graphics_ok = true}, {.kind = Kind::cell_size, .row = 20, .col = 10}},
         true,
         false,
         10,
         20},
        {"an error to the query", {{.kind = Kind::graphics_answer}}, false, false, 0, 0},
        {"sixel in the attributes", {{.kind = Kind::device_attributes, .sixel = true}}, false, true, 0, 0},
        {"nothing said", {{.kind = Kind::device_attributes}}, false, false, 0, 0},
        {"a cell of no size", {{.kind = Kind::cell_size, .row = 0, .col = 8}}, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        TerminalAnswers answers;
        for (const TerminalReply& r : c.replies)
            answers.take(r);
        EXPECT_EQ(answers.kitty_graphics, c.kitty) << c.name;
        EXPECT_EQ(answers.sixel, c.sixel) << c.name;
        EXPECT_EQ(answers.cell_width, c.cell_width) << c.name;
        EXPECT_EQ(answers.cell_height, c.cell_height) << c.name;
    }
}
