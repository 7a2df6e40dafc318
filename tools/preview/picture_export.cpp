// Writing .BIN and .ANS files from picture bytes.
#include "picture_export.h"

#include "ansi_codes.h"

#include <string>

namespace vok::picture {
namespace {

// Must stay even, because to_bin stores kColumns / 2 as the width, and that half must fit in the
// one-byte file_type.
constexpr int kColumns = 80;
constexpr std::uint8_t kPadAttr = 0x07;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = kPadAttr;
};

// The two halves are checked separately, so an odd byte count still works. With 3 bytes, index 1
// takes its character from bytes[2] and keeps the default attribute, while index 2 is all default.
Cell cell_at(std::span<const std::uint8_t> bytes, std::size_t index) {
    Cell c;
    if (index * 2 < bytes.size()) c.ch = bytes[index * 2];
    if (index * 2 + 1 < bytes.size()) c.attr = bytes[index * 2 + 1];
    return c;
}

// Byte 0 is not listed: to_ans turns it into a space as well, but does not count it as replaced.
bool acted_on_by_driver(std::uint8_t ch) {
    return ch == 0x07 || ch == 0x08 || ch == 0x09 || ch == 0x0A || ch == 0x0D || ch == 0x1A || ch == 0x1B;
}

SauceFields sauce_of(const ExportInfo& info) {
    SauceFields fields;
    fields.title = info.title;
    fields.author = info.author;
    fields.group = info.group;
    fields.date = info.date;
    return fields;
}

} // namespace

// Both divisions round up: 161 bytes are 81 cells and so 2 rows. No bytes give 0 rows.
int picture_rows(std::span<const std::uint8_t> bytes) {
    const std::size_t cells = (bytes.size() + 1) / 2;
    return static_cast<int>((cells + kColumns - 1) / kColumns);
}

std::vector<std::uint8_t> to_bin(std::span<const std::uint8_t> bytes, const ExportInfo& info) {
    const int rows = picture_rows(bytes);
    std::vector<std::uint8_t> out;
    // Runs to the end of the last row, not of the picture; cell_at supplies the cells beyond the
    // data.
    for (std::size_t i = 0; i < static_cast<std::size_t>(rows * kColumns); ++i) {
        const Cell c = cell_at(bytes, i);
        out.push_back(c.ch);
        out.push_back(c.attr);
    }
    SauceFields fields = sauce_of(info);
    fields.data_type = static_cast<std::uint8_t>(SauceDataType::binary_text);
    fields.file_type = kColumns / 2; // the width in character pairs
    return with_sauce_trailer(out, fields);
}

std::vector<std::uint8_t> to_ans(std::span<const std::uint8_t> bytes, const ExportInfo& info, int* replaced) {
    const int rows = picture_rows(bytes);
    const std::size_t cells = (bytes.size() + 1) / 2;
    std::string text;
    int count = 0;
    // No attribute byte equals -1, so the first cell written sets its colours. The value carries
    // over from row to row.
    int current = -1;
    for (int r = 0; r < rows; ++r) {
        const std::size_t first = static_cast<std::size_t>(r * kColumns);
        std::size_t end = first + kColumns < cells ? first + kColumns : cells;
        while (end > first) {
            const Cell c = cell_at(bytes, end - 1);
            // The foreground of a blank is invisible, so only the high four bits matter: a space
            // with 0x07 is dropped, one with 0x17 shows blue and ends the trimming.
            if (!(c.ch == ' ' || c.ch == 0) || (c.attr & 0xF0) != 0) break;
            --end;
        }
        for (std::size_t i = first; i < end; ++i) {
            Cell c = cell_at(bytes, i);
            if (acted_on_by_driver(c.ch)) {
                c.ch = ' ';
                ++count;
            }
            if (c.ch == 0) c.ch = ' ';
            if (c.attr != current) {
                append_attribute_sgr(text, c.attr);
                current = c.attr;
            }
            text += static_cast<char>(c.ch);
        }
        // After 80 cells the cursor has already wrapped, so a line break there would leave an
        // empty row.
        if (end - first < kColumns && r + 1 < rows) text += "\r\n";
    }
    text += "\x1b[0m";
    if (replaced) *replaced = count;

    SauceFields fields = sauce_of(info);
    fields.data_type = static_cast<std::uint8_t>(SauceDataType::character);
    fields.file_type = sauce_file_type::ansi;
    fields.type_info[0] = kColumns;
    fields.type_info[1] = static_cast<std::uint16_t>(rows);
    const std::vector<std::uint8_t> content(text.begin(), text.end());
    return with_sauce_trailer(content, fields);
}

} // namespace vok::picture
