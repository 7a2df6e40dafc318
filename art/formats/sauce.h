// The SAUCE record, read and written in one place: 128 bytes at the very end of
// an art file (after an end-of-file byte 0x1A), optionally preceded by a
// comment block (a 5-byte identifier and 64-byte lines). Every field's offset
// and size is named once here, for the decoder and the encoder alike; numbers
// are little-endian, text fields padded with spaces. The reader finds a record
// by seeking from the end of the file, so only the last bytes of a file are
// ever read. A record counts only when it is the last 128 bytes and starts
// with the upper-case identifier "SAUCE".
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

inline constexpr std::size_t kSauceRecord = 128;
inline constexpr std::uint8_t kSauceEndOfFile = 0x1A;
// The whole comment block and record of a file with up to 8 comment lines.
inline constexpr std::size_t kSauceCommentsBytes = 5 + 8 * 64 + kSauceRecord;

// Where each field of the record lies.
struct SauceField {
    std::size_t offset, size;
};
namespace sauce_layout {
inline constexpr SauceField id{0, 5}, version{5, 2}, title{7, 35}, author{42, 20}, group{62, 20}, date{82, 8},
    file_size{90, 4}, data_type{94, 1}, file_type{95, 1}, type_info{96, 8}, comment_lines{104, 1}, flags{105, 1},
    type_info_text{106, 22};
} // namespace sauce_layout

inline constexpr std::size_t kSauceTitleOffset = sauce_layout::title.offset,
                             kSauceTitleBytes = sauce_layout::title.size;
inline constexpr std::size_t kSauceAuthorOffset = sauce_layout::author.offset;
inline constexpr std::size_t kSauceAuthorBytes = sauce_layout::author.size;
inline constexpr std::size_t kSauceCommentCountOffset = sauce_layout::comment_lines.offset;
inline constexpr std::size_t kSauceFlagsOffset = sauce_layout::flags.offset;
inline constexpr std::uint8_t kSauceIceColours = 0x01; // TFlags bit 0: bit 7 of an attribute is a bright background

// The data types of the published list, and the file types named here.
enum class SauceDataType : std::uint8_t {
    none = 0,
    character = 1,
    bitmap = 2,
    vector = 3,
    audio = 4,
    binary_text = 5, // FileType is half the width
    xbin = 6,
    archive = 7,
    executable = 8,
};
namespace sauce_file_type {
inline constexpr std::uint8_t ascii = 0, ansi = 1, ansimation = 2, pcboard = 4, avatar = 5, tundra = 8;
}

using SauceRecord = std::array<std::uint8_t, kSauceRecord>;
using SauceComments = std::array<std::uint8_t, kSauceCommentsBytes>;

// Every field of the record; decoded text fields hold their bytes as stored
// (padding and zero bytes included).
struct SauceFields {
    std::string version = "00"; // 2
    std::string title;          // 35
    std::string author;         // 20
    std::string group;          // 20
    std::string date;           // 8, CCYYMMDD
    std::uint32_t file_size = 0;
    std::uint8_t data_type = 0;
    std::uint8_t file_type = 0;
    std::array<std::uint16_t, 4> type_info{};
    std::uint8_t comment_lines = 0;
    std::uint8_t flags = 0;
    std::string type_info_text; // 22, zero-padded
};

// How the art asks to be drawn in pixels, by TFlags bits 1-2 (letter
// spacing: 01 8 pixels, 10 9 pixels) and 3-4 (aspect ratio: 01 made for a
// legacy display, to be stretched; 10 square pixels), which only character
// art (ASCII, ANSi, ANSiMation) and binary text carry. nullopt: no preference
// (00, or the invalid 11).
struct SauceLook {
    std::optional<bool> nine_pixel_font;
    std::optional<bool> legacy_aspect;
    constexpr bool operator==(const SauceLook&) const = default;
};
constexpr SauceLook sauce_look(const SauceFields& fields) {
    const bool carries = fields.data_type == static_cast<std::uint8_t>(SauceDataType::binary_text) ||
                         (fields.data_type == static_cast<std::uint8_t>(SauceDataType::character) &&
                          fields.file_type <= sauce_file_type::ansimation);
    SauceLook look;
    if (!carries) return look;
    const unsigned spacing = (fields.flags >> 1) & 3u, aspect = (fields.flags >> 3) & 3u;
    if (spacing == 1 || spacing == 2) look.nine_pixel_font = spacing == 2;
    if (aspect == 1 || aspect == 2) look.legacy_aspect = aspect == 1;
    return look;
}

// Decodes a record; nothing unless it is 128 bytes starting with "SAUCE".
std::optional<SauceFields> decode_sauce(std::span<const std::uint8_t> record);

// The record of `fields`: longer texts keep their first characters, shorter
// ones are padded with spaces (the type-info text with zeros).
SauceRecord encode_sauce(const SauceFields& fields);

// True when `file` ends with 0x1A and a record starting "SAUCE00".
bool has_sauce_trailer(std::span<const std::uint8_t> file);

// `content` followed by 0x1A and the record of `fields`, whose file size is
// set to the size of `content` and whose comment count to 0.
std::vector<std::uint8_t> with_sauce_trailer(std::span<const std::uint8_t> content, SauceFields fields);

// What the reader needs of an open file: a seek to `back` bytes before its
// end (false when that lies before the start) and a read giving the count
// read or -1.
template <class Source>
concept BackSeekableBytes = requires(Source& s, std::uint32_t back, std::span<std::uint8_t> buffer) {
    { s.seek_from_end(back) } -> std::same_as<bool>;
    { s.read(buffer) } -> std::same_as<long>;
};

// The reading steps after the file is open: the record from the last 128
// bytes, then the comment block located by arithmetic from the record's
// comment count, at most kSauceCommentsBytes of it. Both buffers must be
// zeroed by the caller. True when the record was found; a failure while
// locating or reading the comment block does not change that.
template <BackSeekableBytes Source> bool read_sauce_from(Source& file, SauceRecord& record, SauceComments& comments) {
    if (!file.seek_from_end(kSauceRecord)) return false;
    if (file.read(record) != static_cast<long>(kSauceRecord)) return false;
    if (std::string_view(reinterpret_cast<const char*>(record.data()), 5) != "SAUCE") return false;
    const std::uint32_t lines = record[kSauceCommentCountOffset];
    if (lines == 0) return true;
    const std::uint32_t size = 64 * lines + 5 + kSauceRecord;
    if (!file.seek_from_end(size)) return true;
    const std::size_t want = size < comments.size() ? size : comments.size();
    file.read(std::span<std::uint8_t>(comments.data(), want));
    return true;
}

// How many bytes at the end of a file its SAUCE trailer takes, from what
// read_sauce_from found: the comment block and the record when the record
// announces comment lines and the block there starts with "COMNT", else the
// record alone; 0 without a record. The art stops where the trailer begins.
std::uint32_t sauce_trailer_bytes(bool found, const SauceRecord& record, const SauceComments& comments);

// What showing a file needs of its trailer: how many bytes at its end are not
// art, whether its record asks for iCE colours, and the record itself.
struct ArtTrailer {
    std::uint32_t bytes = 0;
    bool ice_colours = false;
    std::optional<SauceFields> fields;
};
template <BackSeekableBytes Source> ArtTrailer read_art_trailer(Source& file) {
    SauceRecord record{};
    SauceComments comments{};
    const bool found = read_sauce_from(file, record, comments);
    return {sauce_trailer_bytes(found, record, comments), found && (record[kSauceFlagsOffset] & kSauceIceColours) != 0,
            found ? decode_sauce(record) : std::nullopt};
}

// A file held in memory, read by the same steps as one on disk.
class ByteSpanSource {
public:
    explicit ByteSpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool seek_from_end(std::uint32_t back);
    long read(std::span<std::uint8_t> buffer);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace vok
