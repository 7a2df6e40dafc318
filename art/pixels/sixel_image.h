// An image as sixel graphics (DCS ESC P ... q, the sixel data, ESC \),
// encoded by libsixel. A picture of at most 256 colours goes out with
// exactly its colours (a sixel palette gives each as whole percents of
// full strength, which is as close as the format comes); a picture of more
// is reduced to 256 by libsixel's median cut, without dithering, so cells
// stay flat.
#pragma once

#include "rgb_image.h"

#include <string>

namespace vok {

// Empty when libsixel fails (out of memory).
std::string sixel_image(const RgbImage& image);

} // namespace vok
