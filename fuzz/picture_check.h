// What every picture loader's result must satisfy, whatever the input: a
// refusal with an empty picture, or whole rows of 1 to 1,024 cells, no more
// than the cell limit, and palette values that are 6-bit ones scaled; and a
// loader gives the same picture each time it reads the same bytes.
#pragma once

#include "art_image.h"

#include <cstdint>
#include <cstdlib>
#include <span>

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
    require(image.width >= 1 && image.width <= kArtMaxWidth);
    require(image.cells.size() % static_cast<std::size_t>(image.width) == 0);
    require(image.cells.size() <= kMaxArtCells);
    auto scaled = [](std::uint8_t x) {
        for (std::uint8_t v = 0; v < 64; ++v)
            if (to_rgb8({v, v, v}).r == x) return true;
        return false;
    };
    for (const auto& c : image.palette)
        require(scaled(c.r) && scaled(c.g) && scaled(c.b));
}

// `load` on `art` through every picture check, and once more for the same cells.
template <class Load> void check_loader(Load&& load, std::span<const std::uint8_t> art) {
    const ArtLoad first = load(art);
    check_picture(first);
    require(load(art).image.cells == first.image.cells);
}

} // namespace vok::fuzz
