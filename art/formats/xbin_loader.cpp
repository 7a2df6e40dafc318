// XBin: the header's fields in order, then each block the flags announce.
#include "art_loaders.h"

#include <algorithm>
#include <string_view>

namespace vok {
namespace {

constexpr std::size_t kHeaderBytes = 11;
constexpr std::uint8_t kHasPalette = 0x01, kHasFont = 0x02, kCompressed = 0x04, kNonBlink = 0x08, k512Chars = 0x10;

// A run's first byte: the kind in its top two bits, the count less one below.
enum RunKind : std::uint8_t { raw = 0, same_char = 1, same_attr = 2, same_cell = 3 };

// The cells of compressed data: each run gives 1 to 64 cells, taking from the
// data only what its kind says differs from cell to cell.
void put_runs(CellCursor& cursor, std::span<const std::uint8_t> data, std::size_t cells,
              const ByteCharacters& characters) {
    std::size_t at = 0, placed = 0;
    auto next = [&](std::uint8_t& byte) {
        if (at >= data.size()) return false;
        byte = data[at++];
        return true;
    };
    std::uint8_t head = 0;
    while (placed < cells && next(head)) {
        const auto kind = static_cast<RunKind>(head >> 6);
        const int count = (head & 63) + 1;
        std::uint8_t glyph = 0, attr = 0;
        if ((kind == same_char || kind == same_cell) && !next(glyph)) return;
        if ((kind == same_attr || kind == same_cell) && !next(attr)) return;
        for (int i = 0; i < count && placed < cells; ++i, ++placed) {
            if ((kind == raw || kind == same_attr) && !next(glyph)) return;
            if ((kind == raw || kind == same_char) && !next(attr)) return;
            if (!cursor.put({characters[glyph], attr})) return;
        }
    }
}

} // namespace

ArtLoad load_xbin(std::span<const std::uint8_t> art, const ByteCharacters& characters) {
    constexpr std::string_view id = "XBIN\x1a";
    if (art.size() < kHeaderBytes || std::string_view(reinterpret_cast<const char*>(art.data()), 5) != id)
        return {{}, "not an XBin header"};
    const int width = art[5] | art[6] << 8;
    const std::size_t height = art[7] | art[8] << 8;
    const std::size_t font_height = art[9];
    const std::uint8_t flags = art[10];
    if (width < 1 || width > kArtMaxWidth)
        return {{},
                "an XBin " + std::to_string(width) + " columns wide (at most " + std::to_string(kArtMaxWidth) + ")"};

    ArtLoad load;
    std::size_t at = kHeaderBytes;
    if (flags & kHasPalette) {
        if (art.size() < at + 48) return {{}, "an XBin cut short in its palette"};
        load.image.palette = palette_from_6bit(art.subspan(at, 48));
        at += 48;
    }
    if (flags & kHasFont) at += font_height * 256 * ((flags & k512Chars) ? 2 : 1);
    if (at > art.size()) return {{}, "an XBin cut short in its font"};

    CellCursor cursor(width);
    const auto data = art.subspan(at);
    const std::size_t cells = height * static_cast<std::size_t>(width);
    if (flags & kCompressed) {
        cursor.reserve(std::min(cells, 32 * data.size())); // a run gives at most 64 cells for 2 bytes
        put_runs(cursor, data, cells, characters);
    } else
        put_cell_pairs(cursor, data.first(std::min(data.size(), 2 * cells)), characters);
    cursor.finish(load.image);
    load.image.ice_colours = (flags & kNonBlink) != 0;
    if (flags & k512Chars)
        for (auto& cell : load.image.cells)
            cell.attr &= 0xF7;
    return load;
}

} // namespace vok
