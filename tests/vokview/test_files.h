// Test files for the viewer: hand-built SAUCE records, art files and lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vok::test {

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// `text` into the record's field at `offset`, cut or padded with spaces to `size` bytes.
inline void put_field(std::string& record, std::size_t offset, std::size_t size, std::string_view text) {
    std::string padded(text.substr(0, size));
    padded.resize(size, ' ');
    record.replace(offset, size, padded);
}

// A 128-byte record: title and author padded with spaces to 35 and 20 bytes
// (longer values are kept whole up to the field size), the comment count at
// offset 104.
inline std::string sauce(std::string_view title, std::string_view author, std::uint8_t comment_lines = 0,
                         std::string_view id = "SAUCE") {
    std::string r(128, '\0');
    r.replace(0, 5, id);
    r.replace(5, 2, "00");
    put_field(r, 7, 35, title);
    put_field(r, 42, 20, author);
    r[104] = static_cast<char>(comment_lines);
    return r;
}

// A record of character art (DataType 1) `width` columns wide (TInfo1).
inline std::string wide_sauce(int width) {
    std::string r = sauce("Wide", "A");
    r[94] = 1;
    r[96] = static_cast<char>(width & 0xFF);
    r[97] = static_cast<char>(width >> 8);
    return r;
}

// Lines "line 1" to "line n", each ended by CR LF.
inline std::string numbered_lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += "line " + std::to_string(i) + "\r\n";
    return s;
}

// An art file: its text, the end-of-file byte, then the record.
inline std::string art_file(std::string_view text, std::string_view title, std::string_view author) {
    return std::string(text) + '\x1a' + sauce(title, author);
}

} // namespace vok::test
