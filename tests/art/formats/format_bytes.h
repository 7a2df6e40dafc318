// Hand-built format files for the loader and filter tests: bytes from text
// with escapes, little- and big-endian numbers, and a picture's cells read
// back as text and attributes.
#pragma once

#include "art_image.h"
#include "cp437.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vok::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes(std::string_view s) { return {s.begin(), s.end()}; }
inline std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
inline std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The characters of one row as CP437 bytes.
inline std::string row_glyphs(const ArtImage& image, int row) {
    std::string s;
    for (const auto& c : image.row(row))
        s += static_cast<char>(cp437_byte(c.ch));
    return s;
}

// The attributes of one row, two hex digits a cell.
inline std::string row_attrs(const ArtImage& image, int row) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (const auto& c : image.row(row)) {
        s += kHex[c.attr >> 4];
        s += kHex[c.attr & 15];
    }
    return s;
}

} // namespace vok::test
