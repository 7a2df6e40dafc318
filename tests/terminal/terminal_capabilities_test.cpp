// The colour rules: what terminfo entries (the test entries of terminfo/,
// compiled by the build, and the system's) say through libtinfo, the one
// decision over VOK_COLORS, COLORTERM, TERM and the entry, and where the
// terminal itself is asked about 24-bit colour.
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
        bool ask_direct = false; // 256 colours with nothing else said: the terminal is asked
    };
    using enum ColourDepth;
    const Case cases[] = {
        // The terminfo entry first.
        {"", "", "vok-rgb", entry(0x1000000, true), direct},
        {"", "", "vok-tc", entry(256, true), direct},
        {"", "", "xterm-direct", entry(0x1000000), direct},
        {"", "", "xterm-256color", entry(256), indexed256, true},
        {"", "", "screen-256color", entry(256), indexed256},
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
        {"", "", "my-term", kNone, indexed256, true},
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
        EXPECT_EQ(v.ask_direct, c.ask_direct) << c.vok_colors << " " << c.colorterm << " " << c.term;
    }
}

TEST(TerminalCapabilities, RefusalsSayWhyAndHowToOverride) {
    EXPECT_EQ(colour_depth({"", "", "vt100", entry(-1)}).refusal,
              "TERM=vt100 shows no colours, and this program needs them; VOK_COLORS=16, 256 or 24bit overrides this.");
    EXPECT_EQ(colour_depth({"", "", "", kNone}).refusal,
              "TERM is not set, so the terminal's colours are unknown; VOK_COLORS=16, 256 or 24bit overrides this.");
    EXPECT_EQ(colour_depth({"32", "", "xterm", entry(8)}).refusal, "VOK_COLORS=32 is not one of 24bit, 256 or 16.");
}
