// Pictures for the pixel tests: cells drawn into an image held whole, a PNG
// read back through libpng's simplified reader, and a block of an image as
// text, '#' where a pixel has one colour and '.' where it has the other.
#pragma once

#include "cell_raster.h"
#include "png_writer.h"
#include "rgb_image.h"

#include <png.h>

#include <span>
#include <string>
#include <vector>

namespace vok::test {

inline RgbImage draw(const std::vector<std::vector<PixelCell>>& rows, RasterOptions options = {}) {
    const int columns = rows.empty() ? 1 : static_cast<int>(rows[0].size());
    RgbImageSink sink(columns * cell_pixel_width(options.nine_columns));
    AspectStretch stretch(static_cast<std::size_t>(sink.image.width), legacy_stretch(options.nine_columns), sink);
    CellRaster raster(columns, options.nine_columns,
                      options.legacy_aspect ? static_cast<PixelRowSink&>(stretch) : sink);
    for (const auto& row : rows)
        raster.draw_row(row);
    if (options.legacy_aspect) stretch.finish();
    return sink.image;
}

// The PNG's pixels as RGB, and its colour type; an empty image when libpng refuses it.
struct ReadPng {
    RgbImage image;
    int colour_type = -1;
};
inline ReadPng read_png(const std::vector<std::uint8_t>& bytes) {
    ReadPng out;
    if (bytes.size() > 25) out.colour_type = bytes[25]; // the IHDR's colour type
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return out;
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) return out;
    out.image = {static_cast<int>(png.width), static_cast<int>(png.height), std::move(pixels)};
    return out;
}

// Rows y0.. of columns x0..x0+w-1: '#' for `ink`, '.' for `paper`, '?' for any other colour.
inline std::vector<std::string> block(const RgbImage& image, int x0, int y0, int w, int h, Rgb8 ink, Rgb8 paper) {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) {
            const Rgb8 c = image.at(x, y);
            row += c == ink ? '#' : c == paper ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace vok::test
