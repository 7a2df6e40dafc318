// The PCBoard and Avatar filters as tables of input against the exact ANSI
// bytes they give the driver, fed whole and split at every byte.
#include "avatar_filter.h"
#include "format_bytes.h"
#include "pcboard_filter.h"
#include "text_filter.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::test;

namespace {

struct Case {
    const char* what;
    std::string in, out;
};

// Calls finish only on a filter that has it, so check can serve filters with and without one.
template <class Filter> void finish(Filter& f, std::string& out) {
    if constexpr (requires { f.finish(out); }) f.finish(out);
}

// Whole, and in two pieces at every split point: the same bytes out.
template <class Filter> void check(const Case& c) {
    SCOPED_TRACE(c.what);
    const auto in = bytes(c.in);
    // The splits at 0 and at in.size() feed the whole input beside an empty piece. The others can
    // cut a code in two, so a filter has to keep its state between calls; a fresh one each round
    // starts without leftovers.
    for (std::size_t split = 0; split <= in.size(); ++split) {
        Filter filter;
        std::string out;
        filter.feed(std::span(in).first(split), out);
        filter.feed(std::span(in).subspan(split), out);
        finish(filter, out);
        ASSERT_EQ(out, c.out) << "split at " << split;
    }
}

} // namespace

// PC colour numbers have red and blue the other way round from ANSI, so 1 becomes 34 or 44. In
// @Xc4 the background's high bit becomes blink (5) and leaves 4, red, as 41. A column is a return
// and then n - 1 steps right: 12 gives 11, and 1 needs no step.
TEST(PcboardFilter, CodesBecomeAnsiAndTheRestPassesThrough) {
    const Case cases[] = {
        {"colour: background then foreground", "@X1Fhi", "\x1b[0;1;37;44mhi"},
        {"lower-case hex digits", "@Xc4", "\x1b[0;5;31;41m"},
        {"every colour in PC order", "@X01@X23@X45@X67", "\x1b[0;34;40m\x1b[0;36;42m\x1b[0;35;41m\x1b[0;37;43m"},
        {"clear", "a@CLS@b", "a\x1b[2Jb"},
        {"column", "ab@POS:12@c", "ab\r\x1b[11Cc"},
        {"column 1", "@POS:1@c", "\rc"},
        {"line ends stay", "@X07a\r\nb\n", "\x1b[0;37;40ma\r\nb\n"},
        {"ANSI passes", "\x1b[1;31mx", "\x1b[1;31mx"},
        {"other macros are text", "@USER@ @X0", "@USER@ @X0"},
        {"a bad hex digit leaves text", "@X0G!", "@X0G!"},
        {"a second @ starts afresh", "@@X07", "@\x1b[0;37;40m"},
        {"@POS without its end", "@POS:12x", "@POS:12x"},
        {"@POS without digits", "@POS:@X07", "@POS:\x1b[0;37;40m"},
        {"a position too far is text", "@POS:123456@", "@POS:123456@"},
        {"cut short at the end", "x@CL", "x@CL"},
    };
    for (const auto& c : cases)
        check<PcboardFilter>(c);
}

// Operands are raw bytes: 0x0d as an attribute gives 1;35;40 and not a line end, and 0x1a as a
// count is 26. Attribute 0x9f loses its top bit and is read as 0x1f. Inputs that hold a zero byte
// are given an explicit length, or they would end there.
TEST(AvatarFilter, CodesBecomeAnsiAndTheRestPassesThrough) {
    const Case cases[] = {
        {"attribute, blink bit cleared", "\x16\x01\x9fhi", "\x1b[0;1;37;44mhi"},
        {"attribute bytes that look like line ends", "\x16\x01\x0d\x16\x01\x0a!", "\x1b[0;1;35;40m\x1b[0;1;32;40m!"},
        {"blink", "\x16\x02", "\x1b[5m"},
        {"moves and clear to end of line", "\x16\x03\x16\x04\x16\x05\x16\x06\x16\x07",
         "\x1b[A\x1b[B\x1b[D\x1b[C\x1b[K"},
        {"position row then column", "\x16\x08\x05\x0ax", "\x1b[5;10Hx"},
        {"repeat", "\x19-\x05|", "-----|"},
        {"repeat of a line end byte, counted by 0x1a", std::string("\x19\x0d\x1a", 3), std::string(26, '\r')},
        {"repeat none", std::string("\x19x\x00", 3), ""},
        {"clear screen sets cyan, then clears in it",
         "\x16\x01\x1f"
         "a\x0c",
         "\x1b[0;1;37;44ma\x1b[0;36;40m\x1b[2J"},
        {"an unknown command is dropped", "\x16\x09x", "x"},
        {"line ends and ANSI pass", "a\r\n\x1b[0m", "a\r\n\x1b[0m"},
    };
    for (const auto& c : cases)
        check<AvatarFilter>(c);
}

TEST(ArtTextFilter, EachTextFormatThroughItsOwnFilter) {
    // Codes of both formats in one input: each filter must change its own and leave the other's as
    // they are. The unfinished @CL at the end could still become @CLS@, so the PCBoard filter
    // cannot settle it while feeding.
    const std::string in = "@X1F\x16\x01\x0f\x19-\x03@CL";
    const std::pair<ArtFormat, std::string> cases[] = {
        {ArtFormat::ansi, in},
        {ArtFormat::xbin, in},
        {ArtFormat::pcboard, "\x1b[0;1;37;44m\x16\x01\x0f\x19-\x03@CL"},
        {ArtFormat::avatar, "@X1F\x1b[0;1;37;40m---@CL"},
    };
    for (const auto& [format, out] : cases) {
        ArtTextFilter filter(format);
        EXPECT_EQ(filter.passes_through(), format != ArtFormat::pcboard && format != ArtFormat::avatar);
        std::string got;
        filter.feed(bytes(in), got);
        // Hands out what the filter still holds; without it the PCBoard result would lack the
        // final @CL.
        filter.finish(got);
        EXPECT_EQ(got, out) << format_name(format);
    }
}
