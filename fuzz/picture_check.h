// What every picture loader's result must satisfy, whatever the input: a
// refusal with an empty picture, or whole rows of 1 to 1,024 cells, no more
// than the cell limit, and 6-bit palette values.
#pragma once

#include "art_image.h"

#include <cstdlib>

namespace vok::fuzz {

inline void require(bool ok) {
    if (!ok) std::abort();
}

inline void check_picture(const ArtLoad& load) {
    const ArtImage& image = load.image;
    if (!load.ok()) {
        require(image.cells.empty());
        return;
    }
    require(image.width >= 1 && image.width <= kMaxArtWidth);
    require(image.cells.size() % static_cast<std::size_t>(image.width) == 0);
    require(image.cells.size() <= kMaxArtCells);
    for (const auto& c : image.palette)
        require(c.r < 64 && c.g < 64 && c.b < 64);
}

} // namespace vok::fuzz
