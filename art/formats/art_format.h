// Which format an art file is in, decided in this order: its SAUCE record's
// data type and file type where it has one that says; else its own header
// (XBin, TundraDraw, iCE Draw); else its name's extension (.bin, .xb, .adf,
// .idf, .tnd, .pcb, .avt, in any case); else ANSI. A record naming a kind of
// file that is not character art (bitmap, vector, audio, archive, executable)
// refuses the file, naming that kind.
#pragma once

#include "art_image.h"
#include "charset.h"
#include "sauce.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vok {

enum class ArtFormat : std::uint8_t { ansi, pcboard, avatar, bin, xbin, adf, idf, tundra };

// The width of a BIN whose record does not give one: 160 columns, the width
// BIN files were drawn at, unless the file is not a whole number of 160-column
// rows and is one of 80-column rows (a plain 80x25 screen dump, say), which at
// 160 would show two rows side by side.
inline constexpr int kDefaultBinWidth = 160;
constexpr int bin_width_without_record(std::size_t bytes) {
    return bytes % (2 * kDefaultBinWidth) != 0 && bytes % (2 * 80) == 0 ? 80 : kDefaultBinWidth;
}

// TundraDraw's width when its record gives none wider.
inline constexpr int kTundraColumns = 80;

struct FormatChoice {
    ArtFormat format = ArtFormat::ansi;
    int bin_width = kDefaultBinWidth;
    bool bin_width_recorded = false;   // the record gave bin_width; else the art's size decides
    bool ice_colours = false;          // the record's iCE flag (BIN takes it; the other pictures say for themselves)
    std::string not_art;               // why the file is not art: the kind of file its record names (empty for art)
    Charset charset = Charset::cp437;  // the record's font name's; a picture's cells are bytes of a code page
    int tundra_width = kTundraColumns; // a character record's width (TInfo1) when wider
};

// `head` is the file's first bytes (16 are enough), `sauce` its record if any.
FormatChoice choose_format(std::span<const std::uint8_t> head, const std::optional<SauceFields>& sauce,
                           std::string_view file_name);

// Formats drawn whole, row by row, from a loader; the others are text for the
// ANSI driver, through a filter where they have codes of their own.
constexpr bool is_picture(ArtFormat f) {
    return f != ArtFormat::ansi && f != ArtFormat::pcboard && f != ArtFormat::avatar;
}

// How many first bytes of text art the choice of its character set looks at.
inline constexpr std::size_t kCharsetLookBytes = 64 * 1024;

// The character set of a file's art: the one chosen by hand; else a record's
// font name's (choose_format read it); else, with no record, UTF-8 when the
// art's first bytes (`start`, of kCharsetLookBytes at most, with `more` after
// them) read as UTF-8 art; else CP437. Picture formats are bytes of a code
// page, never UTF-8.
Charset art_charset(const FormatChoice& choice, bool has_record, std::span<const std::uint8_t> start, bool more,
                    std::optional<Charset> chosen = std::nullopt);

// The format's name as a person knows it.
std::string_view format_name(ArtFormat f);

// The art of a whole file: the bytes before its SAUCE trailer (of
// `trailer_bytes`), less the end-of-file byte 0x1A right before it.
std::span<const std::uint8_t> art_before_trailer(std::span<const std::uint8_t> file, std::uint32_t trailer_bytes);

// The picture of a whole file's art through its format's loader, its bytes
// read in the choice's character set (UTF-8's single bytes are CP437's).
ArtLoad load_picture(const FormatChoice& choice, std::span<const std::uint8_t> art);

} // namespace vok
