// The command line reader over a small table: long options with and without
// values, unique prefixes, short options in one word, `--` and `-`, options
// after operands, and every usage error with the argument it names.
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vok::testing {
namespace {

enum { kPrint, kColors, kBaud, kTall, kHelp, kHelpAll };
constexpr OptionSpec kTable[] = {
    {kPrint, "print", 'p'}, {kColors, "colors", 'c', true}, {kBaud, "baud", 0, true}, {kTall, "tall", '5'},
    {kHelp, "help"},        {kHelpAll, "help-all"},
};

// The options as "id=value" words, then "|" and the operands, or the error.
std::string read(std::vector<const char*> args) {
    const CommandLine line = parse_command_line(kTable, args);
    if (!line.error.empty()) return "error: " + line.error;
    std::string out;
    for (const GivenOption& o : line.options)
        out += std::to_string(o.id) + "=" + o.value + " ";
    out += "|";
    for (const std::string& operand : line.operands)
        out += " " + operand;
    return out;
}

TEST(CommandLineTest, ReadsOptionsAndOperandsInAnyOrder) {
    struct Case {
        std::vector<const char*> args;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "|"},
        {{"a.ans"}, "| a.ans"},
        {{"--print", "a", "b"}, "0= | a b"},
        {{"a", "--print", "b"}, "0= | a b"},
        {{"--colors=256", "x"}, "1=256 | x"},
        {{"--colors", "256", "x"}, "1=256 | x"},
        {{"--colors="}, "1= |"},              // an empty value is still a value
        {{"--baud", "--tall"}, "2=--tall |"}, // the next word is the value whatever it looks like
        {{"--col=16"}, "1=16 |"},             // a unique prefix
        {{"--help"}, "4= |"},                 // an exact name beats the longer one it begins
        {{"--help-"}, "5= |"},
        {{"-p5"}, "0= 3= |"},     // short options in one word
        {{"-5c16"}, "3= 1=16 |"}, // the rest of the word is the value
        {{"-c", "24bit"}, "1=24bit |"},
        {{"--", "--print", "-p"}, "| --print -p"}, // `--` ends the options
        {{"-", "--tall"}, "3= | -"},               // a lone dash is an operand
        {{"--colors=16", "--colors=256"}, "1=16 1=256 |"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const char* a : c.args)
            joined += std::string(a) + " ";
        EXPECT_EQ(read(c.args), c.expected) << joined;
    }
}

TEST(CommandLineTest, UsageErrorsNameTheArgument) {
    struct Case {
        std::vector<const char*> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"--x"}, "error: unknown option '--x'"},
        {{"--printer"}, "error: unknown option '--printer'"},
        {{"-x"}, "error: unknown option '-x'"},
        {{"-5x"}, "error: unknown option '-x'"},
        {{"--hel"}, "error: option '--hel' is ambiguous ('--help', '--help-all')"},
        {{"--baud"}, "error: option '--baud' needs a value"},
        {{"-c"}, "error: option '-c' needs a value"},
        {{"--tall=1"}, "error: option '--tall' takes no value"},
        {{"a", "--x", "--y"}, "error: unknown option '--x'"}, // the first error is the one told
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.args), c.expected) << c.args.front();
}

TEST(CommandLineTest, TheLastValueOfAnOptionCounts) {
    const std::vector<const char*> args = {"--colors=16", "-p", "--colors", "256"};
    const CommandLine line = parse_command_line(kTable, args);
    ASSERT_NE(line.value(kColors), nullptr);
    EXPECT_EQ(*line.value(kColors), "256");
    EXPECT_TRUE(line.has(kPrint));
    EXPECT_FALSE(line.has(kBaud));
    EXPECT_EQ(line.value(kBaud), nullptr);
}

} // namespace
} // namespace vok::testing
