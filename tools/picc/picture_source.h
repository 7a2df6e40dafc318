// The picture source: a screen picture as two aligned text layers that a
// person can read and review in a diff. The glyph layer holds one UTF-8
// character per cell (its CP437 byte by the renderer's table); the attribute
// layer holds one legend key per cell, each key naming an attribute byte.
//
//   # comment
//   legend
//   w 0F white on black        key, two hex digits, free description
//   glyphs
//   |Hello ...|                one row per line between bars, 80 cells
//   attrs
//   |wwwww ...|                the same shape, key by key
//
// Every row has 80 cells except the last, which may be shorter. The last
// attribute row may hold one cell fewer than its glyph row: the picture then
// ends with a character byte that has no attribute byte. Byte 0, which the
// table shows as a blank, is written as U+2400 so that every byte comes back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vok::picture {

struct ParseResult {
    std::vector<std::uint8_t> bytes; // cell memory: character, attribute, ...
    int error_line = 0;              // 1-based line of the first fault; 0 when none
    std::string error;
    bool ok() const { return error.empty(); }
};

ParseResult parse_source(std::string_view text);

// The source of `bytes`, with a legend made from the attributes they use;
// `heading` becomes comment lines at the top. parse_source gives the bytes back.
std::string write_source(std::span<const std::uint8_t> bytes, std::string_view heading = {});

// "light grey on black" for 0x07; blinking attributes say so.
std::string describe_attribute(std::uint8_t attr);

} // namespace vok::picture
