// Fuzz entry for the quoting of user text in messages: the input is the
// text. Beyond not faulting: the quoted text holds no C0 control and no DEL
// in either form, and read back as a shell reads the three forms (plain,
// '...' with '\'' for a quote, $'...' with its escapes) gives the input.
#include "shell_quote.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// The text a shell reads from one quoted word, or nullopt when it is not in
// one of the three forms.
std::optional<std::string> unquote(std::string_view q) {
    if (q.starts_with("$'")) {
        if (q.size() < 3 || q.back() != '\'') return std::nullopt;
        std::string out;
        const std::string_view body = q.substr(2, q.size() - 3);
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i] == '\'') return std::nullopt;
            if (body[i] != '\\') {
                out += body[i];
                continue;
            }
            if (++i >= body.size()) return std::nullopt;
            const std::string_view named = "\\\\'\'a\ab\bt\tn\nv\vf\fr\r";
            if (const auto at = named.find(body[i]); at != std::string_view::npos && at % 2 == 0) {
                out += named[at + 1];
            } else if (i + 2 < body.size() && body[i] >= '0' && body[i] <= '3') {
                out += static_cast<char>((body[i] - '0') * 64 + (body[i + 1] - '0') * 8 + (body[i + 2] - '0'));
                i += 2;
            } else {
                return std::nullopt;
            }
        }
        return out;
    }
    if (q.starts_with('\'')) {
        std::string out;
        for (std::size_t i = 1; i < q.size();) {
            const std::size_t close = q.find('\'', i);
            if (close == std::string_view::npos) return std::nullopt;
            out.append(q.substr(i, close - i));
            if (close + 1 == q.size()) return out;
            if (!q.substr(close).starts_with("'\\''")) return std::nullopt;
            out += '\'';
            i = close + 4;
        }
        return std::nullopt;
    }
    return std::string(q);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const vok::Quotes quotes : {vok::Quotes::when_needed, vok::Quotes::always}) {
        const std::string quoted = vok::shell_quote(text, quotes);
        for (const char c : quoted)
            require(static_cast<std::uint8_t>(c) >= 0x20 && c != 0x7F);
        require(unquote(quoted) == std::string(text));
        require(quotes == vok::Quotes::when_needed || quoted.starts_with('\'') || quoted.starts_with("$'"));
    }
    return 0;
}
