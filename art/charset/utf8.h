// UTF-8 both ways: a scalar's bytes, and scalars read back from text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// Writes the UTF-8 form of one scalar at `out` (room for four bytes) and
// returns its length.
inline std::size_t put_utf8(char* out, char32_t c) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Appends the UTF-8 form of one scalar.
inline void append_utf8(std::string& out, char32_t scalar) {
    char bytes[4];
    out.append(bytes, put_utf8(bytes, scalar));
}

// Decodes one UTF-8 scalar from the front of `text`, advancing it; nullopt on a
// malformed or truncated sequence (one byte is consumed then).
std::optional<char32_t> next_utf8(std::string_view& text);

} // namespace vok
