// The built vokapp ends with 0x1A and a SAUCE record describing an 80x25 ANSi.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// There is no bounds check: at + size must stay within the 128 bytes of the record.
std::string field(const std::vector<std::uint8_t>& record, std::size_t at, std::size_t size) {
    return {record.begin() + static_cast<std::ptrdiff_t>(at), record.begin() + static_cast<std::ptrdiff_t>(at + size)};
}

// Reads a little-endian number by starting at its last byte: 50 00 becomes 0x00 << 8 | 0x50 = 80.
// The index is unsigned, so the loop tests it before decrementing.
unsigned number(const std::vector<std::uint8_t>& record, std::size_t at, std::size_t size) {
    unsigned v = 0;
    for (std::size_t i = size; i-- > 0;)
        v = v << 8 | record[at + i];
    return v;
}

// The text must not be longer than size, or the unsigned subtraction wraps to a huge count.
std::string padded(std::string text, std::size_t size) { return text + std::string(size - text.size(), ' '); }

TEST(VokappTrailer, EndsWithEndOfFileAndSauceRecord) {
    std::ifstream in(VOKAPP_BINARY, std::ios::binary);
    ASSERT_TRUE(in) << VOKAPP_BINARY;
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // 129 is the 0x1A byte plus the 128-byte record. Requiring more means a program stands before
    // the trailer, and it keeps the offsets taken from the end inside the file.
    ASSERT_GT(file.size(), 129u);
    EXPECT_EQ(file[file.size() - 129], 0x1A);
    const std::vector<std::uint8_t> record(file.end() - 128, file.end());

    EXPECT_EQ(field(record, 0, 5), "SAUCE");
    EXPECT_EQ(field(record, 5, 2), "00");
    EXPECT_EQ(field(record, 7, 35), padded("vokapp", 35));
    const std::string author = field(record, 42, 20);
    EXPECT_NE(author, std::string(20, ' ')) << "the authors' initials";
    EXPECT_EQ(field(record, 62, 20), padded("VOK", 20));
    EXPECT_EQ(field(record, 82, 8), "19940714");
    EXPECT_EQ(number(record, 90, 4), file.size() - 129); // the program image before the trailer
    EXPECT_EQ(record[94], 1);                            // character data
    EXPECT_EQ(record[95], 1);                            // ANSi
    EXPECT_EQ(number(record, 96, 2), 80u);
    EXPECT_EQ(number(record, 98, 2), 25u);
    EXPECT_EQ(number(record, 100, 2), 0u);
    EXPECT_EQ(number(record, 102, 2), 0u);
    EXPECT_EQ(record[104], 0); // no comment block
}

} // namespace
