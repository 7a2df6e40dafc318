// Each argument is sorted by its first characters (end of options, long
// option, short options, operand) and handled by its kind; an option that
// takes a value and finds none in its own word takes the next argument.
#include "command_line.h"

#include "shell_quote.h"
#include "version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vok {
namespace {

// Parses an argument array in one forward pass of a Reader, whose methods share the index next_
// and the result line_. read() hands each word to a method for its kind, which looks the option up
// in the table and appends to line_. When a value must come from the following word,
// take_next_value advances the same index, so that word is never sorted as an option. The first
// message put in line_.error stops the pass.
enum class ArgKind { end_of_options, long_option, short_options, operand };

// The order matters: "--" also starts with two dashes, so it is tested before the long options.
// The size test leaves a lone "-" as an operand, and an empty word falls through to operand too.
ArgKind kind_of(std::string_view arg) {
    if (arg == "--") return ArgKind::end_of_options;
    if (arg.starts_with("--")) return ArgKind::long_option;
    if (arg.size() > 1 && arg[0] == '-') return ArgKind::short_options;
    return ArgKind::operand;
}

std::string quoted(std::string_view dashes, std::string_view name) {
    return shell_quote(std::string(dashes).append(name), Quotes::always);
}

// Good for one read(), which moves line_ out. It holds only views, so the table and the arguments
// must outlive it.
class Reader {
public:
    Reader(std::span<const OptionSpec> table, std::span<const char* const> args) : table_(table), args_(args) {}

    CommandLine read() {
        bool options_ended = false;
        // next_ is advanced before the word is handled, so a handler that needs a value finds it
        // at next_.
        for (next_ = 0; next_ < args_.size() && line_.error.empty();) {
            const std::string_view arg = args_[next_++];
            // After the first "--" each word is an operand, a second "--" included.
            switch (options_ended ? ArgKind::operand : kind_of(arg)) {
            case ArgKind::end_of_options: options_ended = true; break;
            case ArgKind::long_option: read_long(arg.substr(2)); break;
            case ArgKind::short_options: read_short(arg.substr(1)); break;
            case ArgKind::operand: line_.operands.emplace_back(arg); break;
            }
        }
        return std::move(line_);
    }

private:
    // An exact name wins; else the one option whose name starts with it.
    const OptionSpec* find_long(std::string_view name) {
        const OptionSpec* found = nullptr;
        std::string candidates;
        int matches = 0;
        for (const OptionSpec& spec : table_) {
            // An option without a long name is skipped here, since an empty prefix, as in "--=x",
            // would otherwise match it.
            if (spec.long_name.empty() || !spec.long_name.starts_with(name)) continue;
            // Returns even if longer names were already counted: with "colors" before "color",
            // "--color" is not ambiguous.
            if (spec.long_name == name) return &spec;
            found = &spec;
            candidates += (matches++ == 0 ? "" : ", ") + quoted("--", spec.long_name);
        }
        if (matches == 1) return found;
        line_.error = matches == 0 ? "unknown option " + quoted("--", name)
                                   : "option " + quoted("--", name) + " is ambiguous (" + candidates + ")";
        return nullptr;
    }

    // Only the first '=' splits the word: "--set=a=b" gives the value "a=b", and "--set=" gives an
    // empty value rather than taking the next word.
    void read_long(std::string_view body) {
        const std::size_t equals = body.find('=');
        const OptionSpec* spec = find_long(body.substr(0, equals));
        if (spec == nullptr) return;
        const std::string name = quoted("--", spec->long_name);
        if (!spec->takes_value) {
            if (equals != std::string_view::npos)
                line_.error = "option " + name + " takes no value";
            else
                line_.options.push_back({spec->id, {}});
            return;
        }
        if (equals != std::string_view::npos)
            line_.options.push_back({spec->id, std::string(body.substr(equals + 1))});
        else
            take_next_value(*spec, name);
    }

    // With x a flag and o taking a value, "-xoFILE" records x, then o with "FILE"; "-xo" takes the
    // next word. A value uses up the rest of the word, so the loop ends there.
    void read_short(std::string_view letters) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const OptionSpec* spec = nullptr;
            for (const OptionSpec& s : table_)
                if (s.short_name != 0 && s.short_name == letters[i]) spec = &s;
            if (spec == nullptr) {
                line_.error = "unknown option " + quoted("-", letters.substr(i, 1));
                return;
            }
            if (!spec->takes_value) {
                line_.options.push_back({spec->id, {}});
                continue;
            }
            if (i + 1 < letters.size())
                line_.options.push_back({spec->id, std::string(letters.substr(i + 1))});
            else
                take_next_value(*spec, quoted("-", letters.substr(i, 1)));
            return;
        }
    }

    // Takes the next word whatever it looks like, even "--" or "-x"; only running out of words is
    // an error.
    void take_next_value(const OptionSpec& spec, const std::string& name) {
        if (next_ >= args_.size()) {
            line_.error = "option " + name + " needs a value";
            return;
        }
        line_.options.push_back({spec.id, args_[next_++]});
    }

    std::span<const OptionSpec> table_;
    std::span<const char* const> args_;
    std::size_t next_ = 0;
    CommandLine line_;
};

} // namespace

bool CommandLine::has(int id) const { return value(id) != nullptr; }

// The pointer leads into `options`, so it holds only while that vector is unchanged. An option
// given without a value yields a pointer to an empty string, not nullptr, which has() relies on.
const std::string* CommandLine::value(int id) const {
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->id == id) return &it->value;
    return nullptr;
}

CommandLine parse_command_line(std::span<const OptionSpec> table, std::span<const char* const> args) {
    return Reader(table, args).read();
}

// Both tests are needed: the flush finds errors in output still buffered, and ferror one from an
// earlier write that a later flush no longer reports.
int finish_output(std::string_view program, int code) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
    std::fprintf(stderr, "%.*s: write error: %s\n", static_cast<int>(program.size()), program.data(),
                 std::strerror(errno));
    return 1;
}

std::string version_line(std::string_view program) {
    return std::string(program) + " (" + std::string(kProjectName) + ") " + std::string(kVersion) + "\n";
}

} // namespace vok
