// Quoting user text for messages: each form, the characters that choose it,
// and that what comes out holds no byte a terminal acts on.
#include "shell_quote.h"

#include <gtest/gtest.h>

#include <string>

namespace vok::testing {
namespace {

TEST(ShellQuoteTest, ChoosesThePlainestFormThatIsSafe) {
    struct Case {
        std::string text;
        std::string when_needed, always;
    };
    const Case cases[] = {
        {"a.ans", "a.ans", "'a.ans'"},
        {"art/KESTREL1.VOK", "art/KESTREL1.VOK", "'art/KESTREL1.VOK'"},
        {"--colors=8", "--colors=8", "'--colors=8'"},
        {"", "''", "''"},
        {"my art.ans", "'my art.ans'", "'my art.ans'"},
        {"a*b", "'a*b'", "'a*b'"},
        {"$HOME", "'$HOME'", "'$HOME'"},
        {"~x", "'~x'", "'~x'"}, // a tilde or hash only where a word starts
        {"x~", "x~", "'x~'"},
        {"#1", "'#1'", "'#1'"},
        {"it's", "'it'\\''s'", "'it'\\''s'"},
        {"caf\xC3\xA9", "caf\xC3\xA9", "'caf\xC3\xA9'"}, // printable UTF-8 is shown as it is
        {"\xE2\x96\x93.ans", "\xE2\x96\x93.ans", "'\xE2\x96\x93.ans'"},
        {"a\x1b]2;PWNED\x07"
         "b.ans",
         "$'a\\033]2;PWNED\\ab.ans'", "$'a\\033]2;PWNED\\ab.ans'"},
        {"\x1b]52;c;RklMRU5BTUU=\x07", "$'\\033]52;c;RklMRU5BTUU=\\a'", "$'\\033]52;c;RklMRU5BTUU=\\a'"},
        {"tab\there\n", "$'tab\\there\\n'", "$'tab\\there\\n'"},
        {"\x7f", "$'\\177'", "$'\\177'"},
        {"\xC2\x9B"
         "2J",
         "$'\\302\\2332J'", "$'\\302\\2332J'"},            // C1 CSI written in UTF-8
        {"bad\xFF", "$'bad\\377'", "$'bad\\377'"},         // not UTF-8
        {"\xE2\x96", "$'\\342\\226'", "$'\\342\\226'"},    // cut short
        {"\xC0\x9B", "$'\\300\\233'", "$'\\300\\233'"},    // overlong
        {"\x1b'\\", "$'\\033\\'\\\\'", "$'\\033\\'\\\\'"}, // quote and backslash inside $'...'
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell_quote(c.text), c.when_needed) << c.text;
        EXPECT_EQ(shell_quote(c.text, Quotes::always), c.always) << c.text;
    }
}

TEST(ShellQuoteTest, NoByteOfAnyInputReachesTheTerminalRaw) {
    for (int b = 0; b < 256; ++b) {
        const std::string quoted = shell_quote(std::string("x") + static_cast<char>(b) + "y");
        for (char c : quoted) {
            const auto u = static_cast<unsigned char>(c);
            EXPECT_FALSE(u < 0x20 || u == 0x7f || u >= 0x80) << "byte " << b << " gives " << quoted;
        }
    }
}

} // namespace
} // namespace vok::testing
