// One loader per picture format without cursor codes, each a pure function of
// the art's bytes (the file without its SAUCE trailer) to an ArtImage. Data
// cut short gives the rows it has; a header that is not the format's, or a
// width outside 1 to kArtMaxWidth, gives an error naming the fault. A file's
// own font is skipped: each byte is the character `characters` gives it.
#pragma once

#include "art_image.h"
#include "charset.h"

#include <cstdint>
#include <span>

namespace vok {

// BIN: character and attribute pairs, `width` cells a row.
ArtLoad load_bin(std::span<const std::uint8_t> art, int width, bool ice_colours,
                 const ByteCharacters& characters = byte_characters(Charset::cp437));

// XBin: "XBIN" 0x1A, width, height, font height, flags (palette, font,
// compressed, non-blink, 512 characters), then the palette, the font and the
// cells, raw or run-length compressed. In 512-character mode the foreground's
// intensity bit chooses the second font, so it is not a colour.
ArtLoad load_xbin(std::span<const std::uint8_t> art,
                  const ByteCharacters& characters = byte_characters(Charset::cp437));

// ArtWorx ADF: a version byte, 64 palette entries (the attribute colours are
// entries 0-5, 20, 7 and 56-63), a 4,096-byte font, then 80-column pairs; iCE.
ArtLoad load_adf(std::span<const std::uint8_t> art, const ByteCharacters& characters = byte_characters(Charset::cp437));

// iCE Draw IDF: 0x04 "1.4", the picture's extent (x1, y1, x2, y2), run-length
// pairs, then a 4,096-byte font and the 16 colours; iCE.
ArtLoad load_idf(std::span<const std::uint8_t> art, const ByteCharacters& characters = byte_characters(Charset::cp437));

// TundraDraw: 0x18 "TUNDRA24", then characters and commands at `width` columns:
// 1 moves to a row and column, 2, 4 and 6 set the foreground, background or
// both to a 24-bit colour and draw the character that follows.
ArtLoad load_tundra(std::span<const std::uint8_t> art, int width = 80,
                    const ByteCharacters& characters = byte_characters(Charset::cp437));

} // namespace vok
