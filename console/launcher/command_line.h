// A program's command line read the GNU way, from a table of options: long
// options as --name, --name=value or --name value (any unambiguous prefix of
// the name will do), short ones as -x, several in one word as -xy, a value as
// -xVALUE or -x VALUE. Options and operands may come in any order; `--` ends
// the options, and a lone `-` is an operand.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

struct OptionSpec {
    int id;
    std::string_view long_name; // without the two dashes
    char short_name = 0;        // 0: the option has no short form
    bool takes_value = false;
};

struct GivenOption {
    int id;
    std::string value;
};

struct CommandLine {
    std::vector<GivenOption> options; // in the order given
    std::vector<std::string> operands;
    // Empty, or the first usage error, such as "unknown option '--x'"; the
    // other fields then hold what was read before it.
    std::string error;

    bool has(int id) const;
    // The value of the last occurrence of the option (a later one overrides),
    // or nullptr when it was not given.
    const std::string* value(int id) const;
};

// `args` are the arguments after the program name.
CommandLine parse_command_line(std::span<const OptionSpec> table, std::span<const char* const> args);

// Flushes standard output and returns `code`, or reports a write error (a
// full disk, a closed pipe) as "PROGRAM: write error: REASON" and returns 1.
int finish_output(std::string_view program, int code);

// What --version prints: "PROGRAM (PROJECT) VERSION" and a line end.
std::string version_line(std::string_view program);

} // namespace vok
