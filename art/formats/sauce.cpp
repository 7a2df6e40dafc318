// SAUCE record decoding and encoding over the one field layout, and the
// in-memory byte source.
#include "sauce.h"

#include <algorithm>

namespace vok {
namespace {

namespace L = sauce_layout;

// Copies the field at its full size, so padding and zero bytes stay in the string. Nothing here
// checks bounds; the caller must have made sure of the record's length first.
std::string text_at(std::span<const std::uint8_t> record, SauceField f) {
    return std::string(reinterpret_cast<const char*>(record.data() + f.offset), f.size);
}

std::uint32_t number_at(std::span<const std::uint8_t> record, std::size_t offset, std::size_t size) {
    std::uint32_t v = 0;
    // Runs from the last byte to the first, so the byte at the highest offset ends up most
    // significant: 34 12 gives 0x12, then 0x1234.
    for (std::size_t i = size; i-- > 0;)
        v = v << 8 | record[offset + i];
    return v;
}

void put_text(SauceRecord& record, SauceField f, std::string_view text, std::uint8_t pad = ' ') {
    for (std::size_t i = 0; i < f.size; ++i)
        record[f.offset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : pad;
}

// The inverse of number_at: the low byte goes first, and bits of the value above `size` bytes are
// dropped.
void put_number(SauceRecord& record, std::size_t offset, std::size_t size, std::uint32_t value) {
    for (std::size_t i = 0; i < size; ++i)
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

std::optional<SauceFields> decode_sauce(std::span<const std::uint8_t> record) {
    // The length must be tested before the identifier, since text_at and the reads below index the
    // record unchecked.
    if (record.size() != kSauceRecord || text_at(record, L::id) != "SAUCE") return std::nullopt;
    SauceFields f;
    f.version = text_at(record, L::version);
    f.title = text_at(record, L::title);
    f.author = text_at(record, L::author);
    f.group = text_at(record, L::group);
    f.date = text_at(record, L::date);
    f.file_size = number_at(record, L::file_size.offset, L::file_size.size);
    f.data_type = record[L::data_type.offset];
    f.file_type = record[L::file_type.offset];
    for (std::size_t i = 0; i < f.type_info.size(); ++i)
        f.type_info[i] = static_cast<std::uint16_t>(number_at(record, L::type_info.offset + 2 * i, 2));
    f.comment_lines = record[L::comment_lines.offset];
    f.flags = record[L::flags.offset];
    f.type_info_text = text_at(record, L::type_info_text);
    return f;
}

SauceRecord encode_sauce(const SauceFields& f) {
    SauceRecord record{};
    put_text(record, L::id, "SAUCE");
    // Padded with '0' rather than a space, so an empty version is written as "00", which
    // has_sauce_trailer insists on.
    put_text(record, L::version, f.version, '0');
    put_text(record, L::title, f.title);
    put_text(record, L::author, f.author);
    put_text(record, L::group, f.group);
    put_text(record, L::date, f.date);
    put_number(record, L::file_size.offset, L::file_size.size, f.file_size);
    record[L::data_type.offset] = f.data_type;
    record[L::file_type.offset] = f.file_type;
    for (std::size_t i = 0; i < f.type_info.size(); ++i)
        put_number(record, L::type_info.offset + 2 * i, 2, f.type_info[i]);
    record[L::comment_lines.offset] = f.comment_lines;
    record[L::flags.offset] = f.flags;
    put_text(record, L::type_info_text, f.type_info_text, 0);
    return record;
}

bool has_sauce_trailer(std::span<const std::uint8_t> file) {
    // The extra byte is the end-of-file mark before the record. Without this test the subtractions
    // below would wrap around for a short file.
    if (file.size() < kSauceRecord + 1) return false;
    const auto record = file.subspan(file.size() - kSauceRecord);
    constexpr std::string_view id = "SAUCE00";
    // The comparison runs over the identifier and the version after it, so it is stricter than
    // decode_sauce, which takes any version.
    return file[file.size() - kSauceRecord - 1] == kSauceEndOfFile && std::equal(id.begin(), id.end(), record.begin());
}

std::vector<std::uint8_t> with_sauce_trailer(std::span<const std::uint8_t> content, SauceFields fields) {
    fields.file_size = static_cast<std::uint32_t>(content.size());
    // No comment block is written below, so a count left over from the caller's fields would send
    // a reader looking for one among the art's bytes.
    fields.comment_lines = 0;
    const auto record = encode_sauce(fields);
    std::vector<std::uint8_t> out(content.begin(), content.end());
    out.push_back(kSauceEndOfFile);
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

std::uint32_t sauce_trailer_bytes(bool found, const SauceRecord& record, const SauceComments& comments) {
    if (!found) return 0;
    const std::uint32_t lines = record[kSauceCommentCountOffset];
    // The count alone is not trusted: when the block could not be located, the buffer still holds
    // the caller's zeros and the test fails. Two lines with a block give 64 * 2 + 5 + 128 = 261
    // bytes. Above 8 lines the buffer holds only the start of the block, which is enough here, as
    // the size comes from the count.
    if (lines > 0 && std::string_view(reinterpret_cast<const char*>(comments.data()), 5) == "COMNT")
        return 64 * lines + 5 + kSauceRecord;
    return kSauceRecord;
}

bool ByteSpanSource::seek_from_end(std::uint32_t back) {
    // A failed seek leaves the position as it was; `back` equal to the size is allowed and goes to
    // the first byte.
    if (back > bytes_.size()) return false;
    pos_ = bytes_.size() - back;
    return true;
}

long ByteSpanSource::read(std::span<std::uint8_t> buffer) {
    // The position never passes the end, since the seek checks it and each read adds no more than
    // what remains, so this subtraction cannot wrap. A read near the end is short, and one at the
    // end gives 0.
    const std::size_t n = std::min(buffer.size(), bytes_.size() - pos_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, buffer.begin());
    pos_ += n;
    return static_cast<long>(n);
}

} // namespace vok
