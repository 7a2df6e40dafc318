// A small picture held whole as 8-bit RGB (the window of art a terminal
// shows), and the row sink that fills it.
#pragma once

#include "cell_raster.h"
#include "colour.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vok {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // row by row, 3 bytes a pixel

    Rgb8 at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// The image's colours in order of first use, or nothing when it has more than `most`.
inline std::vector<Rgb8> colours_of(const RgbImage& image, std::size_t most = 256) {
    std::vector<Rgb8> colours;
    Rgb8 last{};
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        const Rgb8 c{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
        if (!colours.empty() && c == last) continue;
        last = c;
        if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
        if (colours.size() == most) return {};
        colours.push_back(c);
    }
    return colours;
}

// Appends each row to an image of `width` pixels.
class RgbImageSink : public PixelRowSink {
public:
    explicit RgbImageSink(int width) { image.width = width; }
    void pixel_row(std::span<const std::uint8_t> rgb) override {
        image.rgb.insert(image.rgb.end(), rgb.begin(), rgb.begin() + static_cast<std::ptrdiff_t>(image.width) * 3);
        ++image.height;
    }
    RgbImage image;
};

} // namespace vok
