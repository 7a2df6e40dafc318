// Fuzz entry for the command line reader: the input is the arguments, one a
// line, read against the viewer-like table below. Beyond not faulting: an
// error names something, and a line read without error, written out again
// in its plainest form (every option as --name or --name=value, then `--`
// and the operands), reads back to the same options and operands.
#include "command_line.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

constexpr vok::OptionSpec kTable[] = {
    {0, "print", 'p'}, {1, "colors", 'c', true}, {2, "baud", 0, true}, {3, "tall", '5'},
    {4, "help"},       {5, "help-all"},          {6, "", 'x', true},
};

std::vector<std::string> split_lines(std::string_view input) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= input.size();) {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        lines.emplace_back(input.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

vok::CommandLine parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return vok::parse_command_line(kTable, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string_view::npos) return 0; // an argument never holds a NUL
    const vok::CommandLine line = parse(split_lines(input));
    if (!line.error.empty()) {
        require(line.error.find('\'') != std::string::npos);
        return 0;
    }
    std::vector<std::string> plain;
    for (const vok::GivenOption& o : line.options) {
        const vok::OptionSpec& spec = kTable[o.id];
        require(spec.takes_value || o.value.empty());
        if (spec.long_name.empty()) {
            plain.push_back(std::string("-") + spec.short_name);
            plain.push_back(o.value);
        } else {
            plain.push_back("--" + std::string(spec.long_name) + (spec.takes_value ? "=" + o.value : ""));
        }
    }
    plain.emplace_back("--");
    plain.insert(plain.end(), line.operands.begin(), line.operands.end());
    const vok::CommandLine again = parse(plain);
    require(again.error.empty());
    require(again.operands == line.operands);
    require(again.options.size() == line.options.size());
    for (std::size_t i = 0; i < line.options.size(); ++i)
        require(again.options[i].id == line.options[i].id && again.options[i].value == line.options[i].value);
    return 0;
}
