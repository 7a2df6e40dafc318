// BIN and ADF: pairs at a fixed width, ADF after its palette and font.
#include "art_loaders.h"

namespace vok {
namespace {

// Both loaders end in pairs_at, which checks the width, fills a CellCursor from the pairs and then
// sets the palette and iCE mode on the finished image. load_bin passes its bytes on whole with the
// standard colours, while load_adf first takes 16 colours out of the stored 64 and skips to the
// pairs behind the font.
constexpr std::size_t kAdfPaletteBytes = 64 * 3, kAdfFontBytes = 4096;
constexpr std::size_t kAdfDataOffset = 1 + kAdfPaletteBytes + kAdfFontBytes;
// The DAC registers the 16 attribute colours use in the text modes.
constexpr std::array<std::size_t, 16> kAttributeRegisters = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

ArtLoad pairs_at(std::span<const std::uint8_t> pairs, int width, bool ice_colours, const ArtPalette& palette,
                 const ByteCharacters& characters) {
    ArtLoad load;
    // This must come before the cursor is made, since its row arithmetic divides by the width.
    if (width < 1 || width > kArtMaxWidth) {
        load.error = "a width of " + std::to_string(width) + " columns (at most " + std::to_string(kArtMaxWidth) + ")";
        return load;
    }
    CellCursor cursor(width);
    put_cell_pairs(cursor, pairs, characters);
    cursor.finish(load.image);
    load.image.ice_colours = ice_colours;
    load.image.palette = palette;
    return load;
}

} // namespace

ArtLoad load_bin(std::span<const std::uint8_t> art, int width, bool ice_colours, const ByteCharacters& characters) {
    return pairs_at(art, width, ice_colours, kVgaAttributePalette, characters);
}

ArtLoad load_adf(std::span<const std::uint8_t> art, const ByteCharacters& characters) {
    if (art.size() < kAdfDataOffset) return {{}, "an ArtWorx file shorter than its palette and font"};
    ArtPalette palette{};
    // Colour 6, for example, is register 20, whose three bytes start at 1 + 3 * 20 = 61.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = palette_from_6bit(art.subspan(1 + 3 * kAttributeRegisters[i], 3))[0];
    return pairs_at(art.subspan(kAdfDataOffset), 80, true, palette, characters);
}

} // namespace vok
