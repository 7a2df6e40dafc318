// Each character is sorted as safe, special to the shell (needs quotes) or
// unsafe on a terminal (needs an escape); the worst class picks the form.
#include "shell_quote.h"

#include <cstdint>

namespace vok {
namespace {

// Turns a string into one shell word in two passes: the first finds the worst class among its
// characters, the second writes the form that class calls for. The enumerators must stay in rising
// order of severity, because the first pass keeps the largest by comparing them. Both passes test
// non-ASCII bytes with the same UTF-8 check, so what was judged printable is copied whole and the
// rest is escaped.
enum class Kind { safe, special, unsafe };

// The length of the UTF-8 sequence at the start of `s` when it is a valid
// encoding of a printable character (no C1 control), else 0.
std::size_t printable_sequence(std::string_view s) {
    // The caller must pass at least one byte, since the first is read unchecked.
    const auto b0 = static_cast<std::uint8_t>(s[0]);
    std::size_t length = 0;
    char32_t c = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. This rejects overlong
    // forms, as E0 80 80 decodes to 0, below 0x800. C2 85 passes that test but decodes to 0x85, a
    // C1 control.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0x80 && c <= 0x9F)) return 0;
    return length;
}

Kind ascii_kind(char c, bool first) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return Kind::safe;
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x20 || b == 0x7F) return Kind::unsafe;
    switch (c) {
    case '%':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '=':
    case '@':
    case '_': return Kind::safe;
    case '~':
    case '#': return first ? Kind::special : Kind::safe; // special only where a word starts
    default: return Kind::special;
    }
}

Kind kind_of(std::string_view text) {
    // Empty text counts as special so that it comes out as '' and not as nothing.
    Kind worst = text.empty() ? Kind::special : Kind::safe;
    for (std::size_t i = 0; i < text.size();) {
        Kind k;
        std::size_t n = 1;
        if (static_cast<std::uint8_t>(text[i]) < 0x80) {
            k = ascii_kind(text[i], i == 0);
        } else {
            n = printable_sequence(text.substr(i));
            k = n == 0 ? Kind::unsafe : Kind::safe;
            // A bad byte is skipped alone, so the scan resumes at the very next byte.
            n = n == 0 ? 1 : n;
        }
        if (k > worst) worst = k;
        i += n;
    }
    return worst;
}

void append_escaped(std::string& out, std::string_view text) {
    out += "$'";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x80) {
            if (const std::size_t n = printable_sequence(text.substr(i)); n != 0) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        }
        ++i;
        switch (c) {
        case '\\': out += "\\\\"; continue;
        case '\'': out += "\\'"; continue;
        case '\a': out += "\\a"; continue;
        case '\b': out += "\\b"; continue;
        case '\t': out += "\\t"; continue;
        case '\n': out += "\\n"; continue;
        case '\v': out += "\\v"; continue;
        case '\f': out += "\\f"; continue;
        case '\r': out += "\\r"; continue;
        default: break;
        }
        // Always three octal digits, so a digit that follows in the text is not taken into the
        // escape: 0x1B becomes \033 and a stray 0x9B becomes \233.
        if (b < 0x20 || b >= 0x7F) {
            out += '\\';
            out += static_cast<char>('0' + (b >> 6));
            out += static_cast<char>('0' + ((b >> 3) & 7));
            out += static_cast<char>('0' + (b & 7));
        } else {
            out += c;
        }
    }
    out += '\'';
}

} // namespace

std::string shell_quote(std::string_view text, Quotes quotes) {
    const Kind kind = kind_of(text);
    std::string out;
    if (kind == Kind::unsafe) {
        append_escaped(out, text);
    } else if (kind == Kind::special || quotes == Quotes::always) {
        out += '\'';
        // Nothing can be escaped inside '...', so a quote closes the string, adds \' and reopens
        // it: it's becomes 'it'\''s'.
        for (char c : text)
            out += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
        out += '\'';
    } else {
        out = text;
    }
    return out;
}

} // namespace vok
