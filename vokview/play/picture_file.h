// A file in a picture format (no cursor codes: BIN, XBin, ArtWorx, iCE Draw,
// TundraDraw) is read whole and loaded at once; the player then hands it on a
// row at a time, so the display can pace the rows as lines and --print
// writes them as they leave.
#pragma once

#include "art_format.h"
#include "art_source.h"

#include <cstddef>

namespace vok {

// A picture file is read whole up to this size; the cell limit is reached long
// before (4 Mi cells are 8 MiB of BIN pairs), so bytes past it are not art anyone sees.
inline constexpr std::size_t kLargestPictureFile = std::size_t{16} << 20;

// What reading a picture gave: the picture, or a read that failed (errno in `error`).
struct PictureRead {
    ArtLoad load;
    int error = 0;
};

// The picture of the file `art` opened, read from its start (a stream's
// first bytes, read already, included) to its end; a stream's trailer is
// found at the end of what was read.
PictureRead read_picture(OpenedArt& art);

} // namespace vok
