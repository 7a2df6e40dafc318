// SAUCE record decoding and the viewer's reader over byte-level file access.
#include "sauce_record.h"

#include "files/byte_file.h"

#include <algorithm>

namespace vok {
namespace {

// Takes the fixed 128-byte record at the end of an art file apart by byte offset and writes two of
// its text fields to the console. SauceReader fills its two buffers through read_sauce_from, and
// ByteSpanSource offers the same seek and read over memory, so both kinds of source take the same
// steps. The slicing helpers check no bounds; decode_sauce tests the size before it calls them.
std::string field(std::span<const std::uint8_t> record, std::size_t offset, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(record.data() + offset), size);
}

std::uint16_t le16(std::span<const std::uint8_t> record, std::size_t offset) {
    return static_cast<std::uint16_t>(record[offset] | record[offset + 1] << 8);
}

std::uint32_t le32(std::span<const std::uint8_t> record, std::size_t offset) {
    return static_cast<std::uint32_t>(le16(record, offset)) | static_cast<std::uint32_t>(le16(record, offset + 2))
                                                                  << 16;
}

// A field comes from the file, so the four bytes the console would act on (bell,
// backspace, line feed, carriage return) are shown as '?' instead: a title must
// not ring, or move the cursor out of its cell and scroll the panel's column.
void write_field(Console& console, const std::uint8_t* bytes, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes), size);
    for (char& c : text)
        if (c == 7 || c == 8 || c == 10 || c == 13) c = '?';
    console.write_text(text);
}

} // namespace

std::optional<SauceFields> decode_sauce(std::span<const std::uint8_t> record) {
    // The size is tested first, so the identifier is not sliced out of a shorter span.
    if (record.size() != kSauceRecord || field(record, 0, 5) != "SAUCE") return std::nullopt;
    SauceFields f;
    f.version = field(record, 5, 2);
    f.title = field(record, kSauceTitleOffset, kSauceTitleBytes);
    f.author = field(record, kSauceAuthorOffset, kSauceAuthorBytes);
    f.group = field(record, 62, 20);
    f.date = field(record, 82, 8);
    f.file_size = le32(record, 90);
    f.data_type = record[94];
    f.file_type = record[95];
    for (std::size_t i = 0; i < 4; ++i)
        f.type_info[i] = le16(record, 96 + 2 * i);
    f.comment_lines = record[kSauceCommentCountOffset];
    f.flags = record[105];
    f.type_info_text = field(record, 106, 22);
    return f;
}

std::uint32_t sauce_trailer_bytes(bool found, const SauceRecord& record, const SauceComments& comments) {
    if (!found) return 0;
    const std::uint32_t lines = record[kSauceCommentCountOffset];
    // Two announced lines give 64 * 2 + 5 + 128 = 261 bytes. A block longer than the buffer is
    // read only from its start, which is where the identifier stands. If the block could not be
    // reached, the buffer is still zero and the record alone counts.
    if (lines > 0 && std::string_view(reinterpret_cast<const char*>(comments.data()), 5) == "COMNT")
        return 64 * lines + 5 + kSauceRecord;
    return kSauceRecord;
}

bool ByteSpanSource::seek_from_end(std::uint32_t back) {
    // Refused before the subtraction, which would wrap; the position stays where it was.
    if (back > bytes_.size()) return false;
    pos_ = bytes_.size() - back;
    return true;
}

long ByteSpanSource::read(std::span<std::uint8_t> buffer) {
    // pos_ never passes the end, so the difference cannot wrap, and a read at the end gives 0.
    const std::size_t n = std::min(buffer.size(), bytes_.size() - pos_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, buffer.begin());
    pos_ += n;
    return static_cast<long>(n);
}

bool SauceReader::read_sauce(const std::string& path) {
    // Cleared before anything can fail, so a file that does not open leaves nothing of the
    // previous one behind.
    record_.fill(0);
    comments_.fill(0);
    if (path.empty()) return false;
    ByteFile file;
    if (!file.open(path)) return false;
    return read_sauce_from(file, record_, comments_); // the file closes on every path
}

void SauceReader::write_artist_cell(Console& console, const std::string& path) {
    if (!read_sauce(path)) return;
    write_field(console, record_.data() + kSauceAuthorOffset, kArtistCellWidth);
}

void SauceReader::write_title_cell(Console& console, const std::string& path) {
    if (!read_sauce(path)) return;
    write_field(console, record_.data() + kSauceTitleOffset, kSauceTitleBytes);
}

} // namespace vok
