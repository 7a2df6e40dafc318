// iCE Draw IDF: header, run-length pairs up to the font, the font, the colours.
#include "art_loaders.h"

#include <string_view>

namespace vok {
namespace {

constexpr std::size_t kHeaderBytes = 12, kFontBytes = 4096, kPaletteBytes = 48;

std::size_t le16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | b[at + 1] << 8; }

} // namespace

ArtLoad load_idf(std::span<const std::uint8_t> art, const ByteCharacters& characters) {
    if (art.size() < kHeaderBytes || std::string_view(reinterpret_cast<const char*>(art.data()), 4) != "\x04"
                                                                                                       "1.4")
        return {{}, "not an iCE Draw header"};
    if (art.size() < kHeaderBytes + kFontBytes + kPaletteBytes)
        return {{}, "an iCE Draw file without its font and colours"};
    // The extent is inclusive; pictures start at column 0, so x2 fixes the width.
    const std::size_t x2 = le16(art, 8);
    if (x2 + 1 > static_cast<std::size_t>(kArtMaxWidth))
        return {{},
                "an iCE Draw picture " + std::to_string(x2 + 1) + " columns wide (at most " +
                    std::to_string(kArtMaxWidth) + ")"};

    ArtLoad load;
    CellCursor cursor(static_cast<int>(x2 + 1));
    const auto data = art.subspan(kHeaderBytes, art.size() - kHeaderBytes - kFontBytes - kPaletteBytes);
    // A pair of 0x01 0x00 is a run: a 16-bit count, then the pair to repeat.
    for (std::size_t i = 0; i + 1 < data.size();) {
        std::size_t count = 1;
        if (data[i] == 1 && data[i + 1] == 0) {
            if (i + 6 > data.size()) break;
            count = le16(data, i + 2);
            i += 4;
        }
        const ArtCell cell{characters[data[i]], data[i + 1]};
        i += 2;
        bool room = true;
        for (std::size_t n = 0; n < count && room; ++n)
            room = cursor.put(cell);
        if (!room) break;
    }
    cursor.finish(load.image);
    load.image.palette = palette_from_6bit(art.last(kPaletteBytes));
    load.image.ice_colours = true;
    return load;
}

} // namespace vok
