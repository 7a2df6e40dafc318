// A file in a picture format (no cursor codes: BIN, XBin, ArtWorx, iCE Draw,
// TundraDraw) is read whole and loaded at once, then drawn onto the canvas a
// row at a time, so the display can pace the rows as lines and --print
// writes them as they leave. What a file is comes from its record, its first
// bytes and its name.
#pragma once

#include "art_canvas.h"
#include "art_format.h"

#include <cerrno>
#include <cstdint>
#include <span>
#include <vector>

namespace vok {

// How many first bytes the choice of format looks at.
inline constexpr std::size_t kFormatHeadBytes = 16;
// A picture file is read whole up to this size; the cell limit is reached long
// before (4 Mi cells are 8 MiB of BIN pairs), so bytes past it are not art anyone sees.
inline constexpr std::size_t kLargestPictureFile = std::size_t{16} << 20;

// What reading a picture gave: the picture, or a read that failed (errno in `error`).
struct PictureRead {
    ArtLoad load;
    int error = 0;
};

// The picture of a whole file read from its start by `read` (a span in, the
// count read out, 0 at the end, -1 on a failure with errno set).
template <class Read> PictureRead read_picture(Read&& read, const ArtTrailer& trailer, const FormatChoice& choice) {
    std::vector<std::uint8_t> file;
    constexpr std::size_t kPiece = 64 * 1024;
    for (;;) {
        const std::size_t at = file.size();
        if (at >= kLargestPictureFile) break;
        file.resize(at + kPiece);
        const long n = read(std::span(file.data() + at, kPiece));
        if (n < 0) return {{}, errno != 0 ? errno : EIO};
        file.resize(at + static_cast<std::size_t>(n));
        if (n == 0) break;
    }
    return {load_picture(choice, art_before_trailer(file, trailer.bytes)), 0};
}

// `image` onto `canvas` with its palette and iCE mode, a row at a time from
// the cursor on; after each row `after_row()` may say to stop (false).
template <class AfterRow> void draw_picture(ArtCanvas& canvas, const ArtImage& image, AfterRow&& after_row) {
    canvas.palette = image.palette;
    canvas.ice_colours = image.ice_colours;
    for (int r = 0; r < image.rows(); ++r) {
        canvas.put_row(image.row(r));
        if (!after_row()) return;
    }
}

} // namespace vok
