// The colour rules: what terminfo entries (the test entries of terminfo/,
// compiled by the build, and the system's) say through libtinfo, the one
// decision over VOK_COLORS, COLORTERM, TERM and the entry, and the start-up
// answers gathered from replies.
#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vok;

namespace {

// TERMINFO pointed at the test entries while a test runs.
class TestEntries : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("TERMINFO")) saved_ = old;
        ::setenv("TERMINFO", VOK_TEST_TERMINFO, 1);
    }
    void TearDown() override {
        if (saved_)
            ::setenv("TERMINFO", saved_->c_str(), 1);
        else
            ::unsetenv("TERMINFO");
    }

private:
    std::optional<std::string> saved_;
};

constexpr TerminfoEntry kNone{};
constexpr TerminfoEntry entry(int colours, bool direct = false, bool repeat = false) {
    return {true, colours, direct, repeat};
}

} // namespace

TEST_F(TestEntries, TerminfoEntriesThroughLibtinfo) {
    struct Case {
        const char* term;
        TerminfoEntry want;
    };
    const Case cases[] = {
        {"vok-rgb", entry(0x1000000, true)},
        {"vok-tc", entry(256, true)},
        {"vok-rgb-number", entry(256, true)},
        {"vok-plain", entry(256)},
        {"vok-repeat", entry(256, false, true)},
        {"vok-direct", entry(0x1000000)},
        {"vok-eight", entry(8)},
        {"vok-mono", entry(-1)},
        {"vok-no-such-entry", kNone},
        {"", kNone},
        // The system's entries (ncurses-base).
        {"dumb", entry(-1)},
        {"vt100", entry(-1)},
        {"screen", entry(8)},
        {"linux", entry(8)},
        {"xterm-256color", entry(256, false, true)},
        {"tmux-256color", entry(256)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_terminfo(c.term), c.want) << c.term;
}

TEST(TerminalCapabilities, ColourDepthDecision) {
    struct Case {
        std::string_view vok_colors, colorterm, term;
        TerminfoEntry terminfo;
        std::optional<ColourDepth> want;
    };
    using enum ColourDepth;
    const Case cases[] = {
        // The terminfo entry first.
        {"", "", "vok-rgb", entry(0x1000000, true), direct},
        {"", "", "vok-tc", entry(256, true), direct},
        {"", "", "xterm-direct", entry(0x1000000), direct},
        {"", "", "xterm-256color", entry(256), indexed256},
        {"", "", "rxvt", entry(88), basic16},
        {"", "", "linux", entry(8), basic16},
        // COLORTERM for a terminal that may show 24-bit colour, never for one known not to.
        {"", "truecolor", "xterm-256color", entry(256), direct},
        {"", "24bit", "tmux-256color", entry(256), direct},
        {"", "yes", "tmux-256color", entry(256), indexed256},
        {"", "truecolor", "screen", entry(8), basic16},
        {"", "truecolor", "screen-256color", entry(256), indexed256},
        {"", "truecolor", "screen.xterm-256color", entry(256), indexed256},
        {"", "truecolor", "linux", entry(8), basic16},
        {"", "truecolor", "screen-direct", entry(256, true), direct},
        // No entry: the name alone.
        {"", "truecolor", "my-term", kNone, direct},
        {"", "", "my-term", kNone, indexed256},
        {"", "", "foo-direct", kNone, direct},
        {"", "", "linux", kNone, basic16},
        {"", "truecolor", "screen", kNone, basic16},
        // No colours at all: refused.
        {"", "", "dumb", entry(-1), std::nullopt},
        {"", "truecolor", "vt100", entry(-1), std::nullopt},
        {"", "", "vt220", kNone, std::nullopt},
        {"", "", "dumb", kNone, std::nullopt},
        {"", "", "", kNone, std::nullopt},
        // The user's word over all of it.
        {"16", "truecolor", "xterm-direct", entry(0x1000000, true), basic16},
        {"256", "", "screen", entry(8), indexed256},
        {"24bit", "", "screen", entry(8), direct},
        {"16", "", "dumb", entry(-1), basic16},
        {"24bit", "", "", kNone, direct},
        {"true", "", "xterm-256color", entry(256), std::nullopt},
    };
    for (const Case& c : cases) {
        const ColourVerdict v = colour_depth({c.vok_colors, c.colorterm, c.term, c.terminfo});
        EXPECT_EQ(v.depth, c.want) << c.vok_colors << " " << c.colorterm << " " << c.term;
        EXPECT_EQ(v.refusal.empty(), c.want.has_value()) << c.term;
    }
}

TEST(TerminalCapabilities, RefusalsSayWhyAndHowToOverride) {
    EXPECT_EQ(colour_depth({"", "", "vt100", entry(-1)}).refusal,
              "TERM=vt100 shows no colours, and this program needs them; VOK_COLORS=16, 256 or 24bit overrides this.");
    EXPECT_EQ(colour_depth({"", "", "", kNone}).refusal,
              "TERM is not set, so the terminal's colours are unknown; VOK_COLORS=16, 256 or 24bit overrides this.");
    EXPECT_EQ(colour_depth({"32", "", "xterm", entry(8)}).refusal, "VOK_COLORS=32 is not one of 24bit, 256 or 16.");
}

TEST(TerminalCapabilities, StartupQueriesEndWithTheFence) {
    const std::string plain = startup_queries(false);
    for (std::string_view off : {"\x1b[?1000l", "\x1b[?1002l", "\x1b[?1003l", "\x1b[?1006l", "\x1b[?1015l"})
        EXPECT_NE(plain.find(off), std::string::npos) << "mouse mode left on: " << off.substr(1);
    EXPECT_TRUE(plain.ends_with("\x1b[?2026$p\x1b[6n\x1b[c"));
    EXPECT_EQ(plain.find("\x1b]4;"), std::string::npos);
    const std::string with_palette = startup_queries(true);
    EXPECT_NE(with_palette.find("\x1b[6n\x1b]4;0;?\x07\x1b]4;1;?\x07"), std::string::npos);
    EXPECT_TRUE(with_palette.ends_with("\x1b]4;15;?\x07\x1b[c"));
    EXPECT_TRUE(has_vga_palette("linux"));
    EXPECT_TRUE(has_vga_palette("linux-16color"));
    EXPECT_FALSE(has_vga_palette("xterm"));
}

TEST(TerminalCapabilities, AnswersGatheredFromReplies) {
    using Kind = TerminalReply::Kind;
    TerminalAnswers answers;
    EXPECT_FALSE(answers.anything);
    answers.take({.kind = Kind::mode_report, .mode = 2026, .mode_state = 2});
    answers.take({.kind = Kind::cursor_position, .row = 12, .col = 40});
    for (int i = 0; i < 15; ++i)
        answers.take({.kind = Kind::palette_colour,
                      .colour_index = i,
                      .red = static_cast<std::uint16_t>(i * 0x1111),
                      .green = 0xFFFF,
                      .blue = 0});
    answers.take({.kind = Kind::palette_colour, .colour_index = 200, .red = 1, .green = 2, .blue = 3});
    EXPECT_TRUE(answers.anything);
    EXPECT_FALSE(answers.fence_answered);
    EXPECT_TRUE(answers.synchronized_output);
    EXPECT_TRUE(answers.cursor_known);
    EXPECT_EQ(answers.cursor_row, 12);
    EXPECT_EQ(answers.cursor_col, 40);
    EXPECT_FALSE(answers.full_palette()) << "colour 15 not answered yet";
    answers.take({.kind = Kind::palette_colour, .colour_index = 15, .red = 0xCDCD, .green = 0x8000, .blue = 0x00FF});
    answers.take({.kind = Kind::device_attributes});
    EXPECT_TRUE(answers.fence_answered);
    const auto palette = answers.full_palette();
    ASSERT_TRUE(palette);
    EXPECT_EQ((*palette)[0], (Rgb8{0, 255, 0}));
    EXPECT_EQ((*palette)[1], (Rgb8{17, 255, 0}));
    EXPECT_EQ((*palette)[15], (Rgb8{205, 128, 1}));

    TerminalAnswers unknown_mode;
    unknown_mode.take({.kind = Kind::mode_report, .mode = 2026, .mode_state = 0});
    EXPECT_FALSE(unknown_mode.synchronized_output);
}
