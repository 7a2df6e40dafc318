// The whole file in pieces up to the size kept, then its loader.
#include "picture_file.h"

#include <cerrno>
#include <cstdint>
#include <vector>

namespace vok {

// Reads from the source itself, past the reader's buffer, so it needs an `art` whose reader has
// not yet been asked for a piece.
PictureRead read_picture(OpenedArt& art) {
    ArtSource& source = art.reader.source();
    std::vector<std::uint8_t> file = art.head;
    constexpr std::size_t kPiece = 64 * 1024;
    for (;;) {
        const std::size_t at = file.size();
        if (at >= kLargestPictureFile) break;
        file.resize(at + kPiece);
        const long n = source.read(std::span(file.data() + at, kPiece));
        if (n < 0) return {{}, errno != 0 ? errno : EIO};
        // The vector was grown by a whole piece for the read; cutting it back keeps unread zeros
        // out of the picture and away from the trailer at the end.
        file.resize(at + static_cast<std::size_t>(n));
        if (n == 0) break;
    }
    ArtTrailer trailer = art.trailer;
    if (!source.seekable()) {
        ByteSpanSource end(file);
        trailer = read_art_trailer(end);
    }
    return {load_picture(art.format, art_before_trailer(file, trailer.bytes)), 0};
}

} // namespace vok
