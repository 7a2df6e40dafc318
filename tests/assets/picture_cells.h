// Reading a compiled picture cell by cell (1-based column and row, 80 cells a
// row) for the picture tests; the odd last cell has no attribute.
#pragma once

#include "cp437.h"
#include "machine/screen_image.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vok::testing_pictures {

struct CellBytes {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0;
    bool has_attr = false;
};

inline CellBytes cell_at(const ScreenImage& image, int col, int row) {
    const auto at = static_cast<std::size_t>(((row - 1) * 80 + (col - 1)) * 2);
    CellBytes c;
    if (at < image.bytes.size()) c.ch = image.bytes[at];
    if (at + 1 < image.bytes.size()) {
        c.attr = image.bytes[at + 1];
        c.has_attr = true;
    }
    return c;
}

inline int utf8_length(std::string_view utf8) {
    int n = 0;
    while (!utf8.empty() && next_utf8(utf8))
        ++n;
    return n;
}

inline std::string to_cp437(std::string_view utf8) { return utf8_to_cp437(utf8); }

inline std::string text_at(const ScreenImage& image, int row, int col, int length) {
    std::string out;
    for (int i = 0; i < length; ++i)
        append_utf8(out, cp437_to_unicode(cell_at(image, col + i, row).ch));
    return out;
}

inline std::vector<std::uint8_t> attrs_at(const ScreenImage& image, int row, int col, int length) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < length; ++i)
        out.push_back(cell_at(image, col + i, row).attr);
    return out;
}

// Calls fn(col, row, cell) for every cell the picture stores, the odd last one included.
template <typename Fn> void for_each_cell(const ScreenImage& image, Fn fn) {
    const std::size_t cells = (image.bytes.size() + 1) / 2;
    for (std::size_t i = 0; i < cells; ++i) {
        const int col = static_cast<int>(i % 80) + 1;
        const int row = static_cast<int>(i / 80) + 1;
        fn(col, row, cell_at(image, col, row));
    }
}

} // namespace vok::testing_pictures
