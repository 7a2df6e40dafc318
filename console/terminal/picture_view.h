// The picture view: the window of art the terminal shows as text, drawn
// instead as an image in the VGA font, over the same cells. Kitty graphics
// are placed over the box of cells and scaled by the terminal; sixel pixels
// are scaled here to the cell size the terminal told (8x16 when it told
// none) and drawn in sixel display mode, from the top left corner without
// scrolling. Either goes out between a cursor save and restore.
#pragma once

#include "platform.h"
#include "rgb_image.h"

#include <cstdint>
#include <string>

namespace vok {

enum class PictureProtocol : std::uint8_t { none, kitty, sixel };

// What the terminal shows and where: `rows` x `columns` cells of the art
// window from its row `top` (0-based) and the art's column `left`.
struct PictureBox {
    int top = 0, rows = 0, columns = 0, left = 1;
    int cell_width = 0, cell_height = 0; // a cell in pixels; 0 when not known
    constexpr bool operator==(const PictureBox&) const = default;
};

// The cells of the box drawn as 8x16 glyphs in their colours: the art's own
// palette, else the machine's DAC (so a fade shows as on the text).
RgbImage window_picture(const Frame& frame, const PictureBox& box);

// The image scaled to width x height by taking the nearest pixel.
RgbImage scaled_picture(const RgbImage& image, int width, int height);

// The bytes that draw the picture of the box over the terminal's top left
// cells; empty when the encoder fails.
std::string picture_bytes(const RgbImage& picture, PictureProtocol protocol, const PictureBox& box);

// The bytes that take the picture off the screen where a repaint of text does
// not (kitty images lie above the text).
std::string picture_removal(PictureProtocol protocol);

// The number of the one image the view shows.
inline constexpr std::uint32_t kPictureId = 1;

} // namespace vok
