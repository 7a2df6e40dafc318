// Colour depth from the environment and from compiled terminfo entries. The
// entries in terminfo/ are built from terminfo/entries.ti with `tic -x`.
#include "terminal_capabilities.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace vok;

namespace {

std::vector<std::uint8_t> entry(const char* name) {
    std::ifstream in(std::string(VOK_SOURCE_DIR) + "/tests/terminal/terminfo/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(TerminalCapabilities, TerminfoDirectColourFlags) {
    EXPECT_TRUE(terminfo_has_direct_colour(entry("vok-rgb")));
    EXPECT_TRUE(terminfo_has_direct_colour(entry("vok-tc")));
    EXPECT_FALSE(terminfo_has_direct_colour(entry("vok-plain"))) << "other extended capabilities only";
    const auto whole = entry("vok-rgb");
    ASSERT_GT(whole.size(), 100u);
    for (std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{12}, whole.size() / 2, whole.size() - 1})
        EXPECT_FALSE(terminfo_has_direct_colour(std::span(whole).first(cut))) << "cut to " << cut;
}

TEST(TerminalCapabilities, DepthFromEnvironmentThenTerminfoThenName) {
    const auto rgb = std::optional(entry("vok-rgb"));
    const auto plain = std::optional(entry("vok-plain"));
    struct Case {
        std::string_view colorterm, term;
        const std::optional<std::vector<std::uint8_t>>* entry;
        ColourDepth want;
    };
    const std::optional<std::vector<std::uint8_t>> none;
    const Case cases[] = {
        {"truecolor", "xterm-256color", &plain, ColourDepth::direct},
        {"24bit", "linux", &none, ColourDepth::direct},
        {"", "vok-rgb", &rgb, ColourDepth::direct},
        {"", "xterm-direct", &none, ColourDepth::direct},
        {"", "xterm-256color", &plain, ColourDepth::indexed256},
        {"yes", "tmux-256color", &none, ColourDepth::indexed256},
        {"", "linux", &none, ColourDepth::basic16},
        {"", "vt220", &none, ColourDepth::basic16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colour_depth(c.colorterm, c.term, *c.entry), c.want) << c.colorterm << " " << c.term;
}

TEST(TerminalCapabilities, StartupAnswersAmongTypedKeys) {
    struct Case {
        std::string input, rest;
        bool cursor_known;
        int row, col;
        bool synchronized;
    };
    const Case cases[] = {
        {"\x1b[?2026;2$y\x1b[12;1R", "", true, 12, 1, true},
        {"\x1b[?2026;1$y\x1b[3;40R", "", true, 3, 40, true},
        {"\x1b[?2026;0$y\x1b[5;1R", "", true, 5, 1, false},
        {"ab\x1b[A\x1b[7;9Rc", "ab\x1b[Ac", true, 7, 9, false},
        {"\x1b[?2004;1$yq\x1b[1;1", "q\x1b[1;1", false, 0, 0, false}, // cursor answer not complete yet
        {"\x1b[1;5A", "\x1b[1;5A", false, 0, 0, false},               // a key, not an answer
    };
    for (const Case& c : cases) {
        std::string input = c.input;
        TerminalAnswers answers;
        take_answers(input, answers);
        EXPECT_EQ(input, c.rest);
        EXPECT_EQ(answers.cursor_known, c.cursor_known);
        if (c.cursor_known) {
            EXPECT_EQ(answers.cursor_row, c.row);
            EXPECT_EQ(answers.cursor_col, c.col);
        }
        EXPECT_EQ(answers.synchronized_output, c.synchronized);
    }
}
