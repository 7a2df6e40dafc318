// The window's cells through the one cell rule, the VGA raster, and the
// kitty or sixel encoder.
#include "terminal/picture_view.h"

#include "cell_raster.h"
#include "kitty_graphics.h"
#include "pixel_cell.h"
#include "sixel_image.h"

#include <algorithm>
#include <vector>

namespace vok {

// Draws one raster row for each art row in the box, with the palette read once so that every cell
// shares the same colours. Rows past the end of the art are not drawn.
RgbImage window_picture(const Frame& frame, const PictureBox& box) {
    const int columns = std::max(box.columns, 0);
    RgbImageSink sink(columns * cell_pixel_width(false));
    if (frame.art == nullptr) return sink.image;
    const ArtWindow& art = *frame.art;
    const std::array<Rgb8, 16> palette = frame.attribute_colours();
    CellRaster raster(columns, false, sink);
    std::vector<PixelCell> cells;
    for (int row = box.top; row < std::min(box.top + box.rows, art.rows()); ++row) {
        const std::span<const ArtCell> source = art.row(row);
        cells.clear();
        for (int col = 0; col < columns; ++col) {
            // The left column counts from 1, so left 3 and col 0 read index 2. An index past the
            // row, or below zero and wrapped to a huge unsigned value, fails the size test and
            // gives a default cell.
            const auto at = static_cast<std::size_t>(box.left - 1 + col);
            cells.push_back(at < source.size() ? pixel_cell(source[at], art.canvas->ice_colours, palette)
                                               : PixelCell{});
        }
        raster.draw_row(cells);
    }
    return sink.image;
}

RgbImage scaled_picture(const RgbImage& image, int width, int height) {
    if (width == image.width && height == image.height) return image;
    RgbImage out{width, height, {}};
    // With no source pixels there is nothing to sample, so the result keeps the asked size but has
    // an empty rgb.
    if (image.width <= 0 || image.height <= 0) return out;
    out.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint8_t* to = out.rgb.data();
    for (int y = 0; y < height; ++y) {
        // The 64-bit product cannot overflow, and rounding down keeps the index inside the source:
        // 16 rows scaled to 20 map y 5 to 4 and y 19 to 15.
        const auto sy = static_cast<std::size_t>(static_cast<std::int64_t>(y) * image.height / height);
        for (int x = 0; x < width; ++x) {
            const auto sx = static_cast<std::size_t>(static_cast<std::int64_t>(x) * image.width / width);
            const std::uint8_t* from = image.rgb.data() + (sy * static_cast<std::size_t>(image.width) + sx) * 3;
            to = std::copy(from, from + 3, to);
        }
    }
    return out;
}

std::string picture_bytes(const RgbImage& picture, PictureProtocol protocol, const PictureBox& box) {
    std::string image;
    if (protocol == PictureProtocol::kitty) {
        image = kitty_image(picture, KittyPayload::png, {kPictureId, box.columns, box.rows});
    } else if (protocol == PictureProtocol::sixel) {
        // Width and height fall back separately when the terminal told none.
        const int cell_width = box.cell_width > 0 ? box.cell_width : cell_pixel_width(false);
        const int cell_height = box.cell_height > 0 ? box.cell_height : kGlyphHeight;
        const std::string sixel =
            sixel_image(scaled_picture(picture, box.columns * cell_width, box.rows * cell_height));
        // The mode is switched only around real data, so a failed encode leaves the image empty
        // and nothing is sent.
        if (!sixel.empty()) image = "\x1b[?80h" + sixel + "\x1b[?80l";
    }
    if (image.empty()) return {};
    // The literals are split because a hex escape takes in every hex digit after it: \x1b7 would
    // be one character, not ESC and 7.
    return "\x1b"
           "7\x1b[H" +
           image +
           "\x1b"
           "8";
}

// Deletes by the same id picture_bytes draws with, so the two must stay in step.
std::string picture_removal(PictureProtocol protocol) {
    return protocol == PictureProtocol::kitty ? kitty_delete(kPictureId) : std::string();
}

} // namespace vok
