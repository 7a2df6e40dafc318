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
