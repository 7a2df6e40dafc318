// Code page 437: the glyph of every byte 0 to 255 as a Unicode scalar, and the
// way back. Byte 0 shows as a blank cell; the control range shows its glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

char32_t cp437_to_unicode(std::uint8_t byte);
std::optional<std::uint8_t> unicode_to_cp437(char32_t scalar);

// Appends the UTF-8 form of one scalar.
void append_utf8(std::string& out, char32_t scalar);
std::string cp437_to_utf8(std::string_view cp437);
// Every scalar without a CP437 byte becomes `replacement`; invalid UTF-8 bytes too.
std::string utf8_to_cp437(std::string_view utf8, char replacement = '?');

// Decodes one UTF-8 scalar from the front of `text`, advancing it; nullopt on a
// malformed or truncated sequence (one byte is consumed then).
std::optional<char32_t> next_utf8(std::string_view& text);

} // namespace vok
