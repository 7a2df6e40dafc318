// Code page 437: the glyph of every byte 0 to 255 as a Unicode scalar, and the
// way back. Byte 0 shows as a blank cell; the control range shows its glyphs.
#pragma once

#include "utf8.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// The characters of the 256 bytes, for loops that look up many.
const std::array<char32_t, 256>& cp437_characters();
char32_t cp437_to_unicode(std::uint8_t byte);
std::optional<std::uint8_t> unicode_to_cp437(char32_t scalar);
// The byte of a character on a CP437 page, `missing` for one it lacks.
inline std::uint8_t cp437_byte(char32_t scalar, std::uint8_t missing = '?') {
    if (scalar > U' ' && scalar < 0x7F) return static_cast<std::uint8_t>(scalar);
    return unicode_to_cp437(scalar).value_or(missing);
}

std::string cp437_to_utf8(std::string_view cp437);
// Every scalar without a CP437 byte becomes `replacement`; invalid UTF-8 bytes too.
std::string utf8_to_cp437(std::string_view utf8, char replacement = '?');

} // namespace vok
