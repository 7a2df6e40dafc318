// The kitty graphics protocol as bytes: an image sent and placed at the
// cursor in one command, scaled by the terminal into a box of cells, split
// into chunks of at most 4096 bytes of base64 (each but the last a multiple
// of 4, marked m=1, the later ones carrying only m and q); its removal; and the
// query that asks whether the terminal speaks the protocol. Every command is
// APC: ESC _ G keys ; payload ESC \. Replies are switched off (q=2) for all
// but the query; the cursor stays where it was (C=1).
#pragma once

#include "rgb_image.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vok {

// The payload: raw 24-bit pixels (f=24) or the image as a PNG (f=100, with a
// palette when it has at most 256 colours), which for art is many times smaller.
enum class KittyPayload { rgb, png };

struct KittyPlacement {
    std::uint32_t id = 1; // the image's number, to remove it by
    int columns = 0;      // the box of cells it is scaled into (0: its own size)
    int rows = 0;
};

std::string kitty_image(const RgbImage& image, KittyPayload payload, KittyPlacement placement);
// Removes the image `id` from the screen and frees its data.
std::string kitty_delete(std::uint32_t id);
// The query: a 1x1 image that is checked and never stored (id 31).
std::string_view kitty_query();

// Standard base64, with padding.
std::string base64(std::span<const std::uint8_t> bytes);

} // namespace vok
