// SAUCE metadata: a 128-byte record at the very end of an art file, optionally
// preceded by a comment block (a 5-byte identifier and 64-byte lines). The
// record is decoded field by field with explicit little-endian reads; the
// reader finds it by seeking from the end of the file, so only the last bytes
// of a file are ever read. A record counts only when it is the last 128 bytes
// and starts with the upper-case identifier "SAUCE".
#pragma once

#include "console.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vok {

inline constexpr std::size_t kSauceRecord = 128;
// The whole comment block and record of a file with up to 8 comment lines.
inline constexpr std::size_t kSauceCommentsBytes = 5 + 8 * 64 + kSauceRecord;
inline constexpr std::size_t kSauceTitleOffset = 7, kSauceTitleBytes = 35;
inline constexpr std::size_t kSauceAuthorOffset = 42, kSauceAuthorBytes = 20;
inline constexpr std::size_t kSauceCommentCountOffset = 104;
inline constexpr std::size_t kSauceFlagsOffset = 105;
inline constexpr std::size_t kSauceDataTypeOffset = 94, kSauceTInfo1Offset = 96;
inline constexpr std::uint8_t kSauceIceColours = 0x01; // TFlags bit 0: bit 7 of an attribute is a bright background
inline constexpr std::size_t kArtistCellWidth = 12;

using SauceRecord = std::array<std::uint8_t, kSauceRecord>;
using SauceComments = std::array<std::uint8_t, kSauceCommentsBytes>;

// Every field of the record; the text fields hold their bytes as stored
// (padding and zero bytes included).
struct SauceFields {
    std::string version; // 2
    std::string title;   // 35
    std::string author;  // 20
    std::string group;   // 20
    std::string date;    // 8, CCYYMMDD
    std::uint32_t file_size = 0;
    std::uint8_t data_type = 0;
    std::uint8_t file_type = 0;
    std::array<std::uint16_t, 4> type_info{};
    std::uint8_t comment_lines = 0;
    std::uint8_t flags = 0;
    std::string type_info_text; // 22
};

// Decodes a record; nothing unless it is 128 bytes starting with "SAUCE".
std::optional<SauceFields> decode_sauce(std::span<const std::uint8_t> record);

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
// art, whether its record asks for iCE colours, and the art's width: the
// record's TInfo1 for character art (DataType 1) wider than 80, else 80.
struct ArtTrailer {
    std::uint32_t bytes = 0;
    bool ice_colours = false;
    int width = 80;
};
template <BackSeekableBytes Source> ArtTrailer read_art_trailer(Source& file) {
    SauceRecord record{};
    SauceComments comments{};
    const bool found = read_sauce_from(file, record, comments);
    const int tinfo1 = record[kSauceTInfo1Offset] | record[kSauceTInfo1Offset + 1] << 8;
    const bool character = found && record[kSauceDataTypeOffset] == 1;
    return {sauce_trailer_bytes(found, record, comments), found && (record[kSauceFlagsOffset] & kSauceIceColours) != 0,
            character && tinfo1 > 80 ? tinfo1 : 80};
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

// The viewer's reader: its record and comment buffers hold what the last call
// read (zeros when it found nothing), and the two cell writers show the
// author and the title of a file at the cursor.
class SauceReader {
public:
    // `path` is the operating system's spelling; the empty path opens nothing.
    bool read_sauce(const std::string& path);
    // The first 12 bytes of the author field, written at the cursor in the
    // current colours; nothing when the file has no record.
    void write_artist_cell(Console& console, const std::string& path);
    // All 35 bytes of the title field, likewise.
    void write_title_cell(Console& console, const std::string& path);

    const SauceRecord& record() const { return record_; }
    const SauceComments& sauce_comments() const { return comments_; }

private:
    SauceRecord record_{};
    SauceComments comments_{};
};

} // namespace vok
