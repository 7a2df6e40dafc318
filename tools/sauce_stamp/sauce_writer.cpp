// Building SAUCE records field by field at the published offsets.
#include "sauce_writer.h"

#include <algorithm>
#include <string_view>

namespace vok::sauce {
namespace {

// Writes exactly size bytes and no terminator: the date "1994" in 8 bytes gets four spaces.
// Nothing checks that at + size stays within the record.
void put_text(std::array<std::uint8_t, kRecordBytes>& record, std::size_t at, std::size_t size, std::string_view text) {
    for (std::size_t i = 0; i < size; ++i)
        record[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{' '};
}

// Lowest byte first: 300 (0x012C) in 2 bytes becomes 2C 01. The size must not exceed 4, as a
// 32-bit value cannot be shifted by 32.
void put_number(std::array<std::uint8_t, kRecordBytes>& record, std::size_t at, std::size_t size, std::uint32_t value) {
    for (std::size_t i = 0; i < size; ++i)
        record[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

std::array<std::uint8_t, kRecordBytes> make_record(const Fields& f) {
    // Starts as all zeros, which is what fills the bytes from 106 on that nothing below writes.
    std::array<std::uint8_t, kRecordBytes> record{};
    put_text(record, 0, 5, "SAUCE");
    put_text(record, 5, 2, "00");
    // Each field starts where the one before it ends: 7 + 35 = 42, then 62, 82 and 90.
    put_text(record, 7, 35, f.title);
    put_text(record, 42, 20, f.author);
    put_text(record, 62, 20, f.group);
    put_text(record, 82, 8, f.date);
    put_number(record, 90, 4, f.file_size);
    record[94] = f.data_type;
    record[95] = f.file_type;
    put_number(record, 96, 2, f.tinfo1);
    put_number(record, 98, 2, f.tinfo2);
    put_number(record, 100, 2, f.tinfo3);
    put_number(record, 102, 2, f.tinfo4);
    record[104] = 0; // no comment block
    record[105] = f.tflags;
    // TInfoS (106..127) is a zero-padded string; no font name is given.
    return record;
}

bool has_trailer(std::span<const std::uint8_t> file) {
    // Without this test the unsigned subtractions below would wrap on a short file. A file of 129
    // bytes can be a trailer with no content.
    if (file.size() < kRecordBytes + 1) return false;
    const auto record = file.subspan(file.size() - kRecordBytes);
    constexpr std::string_view id = "SAUCE00";
    return file[file.size() - kRecordBytes - 1] == kEndOfFile && std::equal(id.begin(), id.end(), record.begin());
}

// Does not look for an existing trailer: content that already ends with one gets a second. The
// fields are a copy, so the caller's file_size stays as it was.
std::vector<std::uint8_t> with_trailer(std::span<const std::uint8_t> content, Fields fields) {
    fields.file_size = static_cast<std::uint32_t>(content.size());
    const auto record = make_record(fields);
    std::vector<std::uint8_t> out(content.begin(), content.end());
    out.push_back(kEndOfFile);
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

} // namespace vok::sauce
