// A SAUCE record as the published layout has it: 128 bytes at the end of a
// file, after an end-of-file byte 0x1A, that describe the file for ANSI
// editors and viewers. Text fields are padded with spaces, numbers are
// little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vok::sauce {

inline constexpr std::size_t kRecordBytes = 128;
inline constexpr std::uint8_t kEndOfFile = 0x1A;

// The data types and file types used here.
inline constexpr std::uint8_t kCharacter = 1; // data type: character stream
inline constexpr std::uint8_t kAnsi = 1;      // file type of kCharacter: ANSi
inline constexpr std::uint8_t kBinaryText = 5;

struct Fields {
    std::string title;  // 35 characters
    std::string author; // 20
    std::string group;  // 20
    std::string date;   // 8, CCYYMMDD
    std::uint32_t file_size = 0;
    std::uint8_t data_type = kCharacter;
    std::uint8_t file_type = kAnsi;
    std::uint16_t tinfo1 = 0, tinfo2 = 0, tinfo3 = 0, tinfo4 = 0;
    std::uint8_t tflags = 0;
};

// Longer texts keep their first characters.
std::array<std::uint8_t, kRecordBytes> make_record(const Fields& fields);

// True when `file` ends with 0x1A and a record starting "SAUCE00".
bool has_trailer(std::span<const std::uint8_t> file);

// `content` followed by 0x1A and the record; file_size is set to the size of
// `content`.
std::vector<std::uint8_t> with_trailer(std::span<const std::uint8_t> content, Fields fields);

} // namespace vok::sauce
