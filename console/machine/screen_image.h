// A picture compiled into the program: cell-memory bytes (character, attribute)
// from the top-left cell on, 80 cells a row; it may be short or of odd length.
#pragma once

#include <cstdint>
#include <span>

namespace vok {

struct ScreenImage {
    std::span<const std::uint8_t> bytes;
};

} // namespace vok
