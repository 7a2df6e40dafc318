// The record written from fields: every field at its published offset, texts
// cut or padded, numbers little-endian; the decoder reads back what was written.
#include "format_bytes.h"
#include "sauce.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::test;

TEST(SauceEncode, EveryFieldAtItsOffset) {
    SauceFields f;
    f.title = "Harbour Lights";
    f.author = "An author name longer than twenty";
    f.group = "Grp";
    f.date = "19960101";
    f.file_size = 0x01020304;
    f.data_type = 5;
    f.file_type = 80;
    f.type_info = {0x1234, 25, 0, 0xFFFF};
    f.comment_lines = 2;
    f.flags = 0x11;
    f.type_info_text = "IBM VGA";
    const auto r = encode_sauce(f);
    std::string expected = "SAUCE00" + std::string("Harbour Lights") + std::string(21, ' ') +
                           std::string("An author name longe") + "Grp" + std::string(17, ' ') + "19960101" +
                           std::string("\x04\x03\x02\x01\x05\x50\x34\x12\x19\x00\x00\x00\xFF\xFF\x02\x11", 16) +
                           "IBM VGA" + std::string(15, '\0');
    EXPECT_EQ(std::string(r.begin(), r.end()), expected);

    const auto back = decode_sauce(r);
    ASSERT_TRUE(back);
    EXPECT_EQ(encode_sauce(*back), r);
}

TEST(SauceEncode, TrailerAfterTheContent) {
    SauceFields f;
    f.comment_lines = 3; // a trailer written here has no comment block
    const auto file = with_sauce_trailer(bytes("art"), f);
    ASSERT_EQ(file.size(), 3u + 1 + 128);
    EXPECT_EQ(file[3], 0x1A);
    EXPECT_TRUE(has_sauce_trailer(file));
    const auto back = decode_sauce(std::span(file).last(128));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->file_size, 3u);
    EXPECT_EQ(back->comment_lines, 0);
    EXPECT_FALSE(has_sauce_trailer(std::span(file).first(file.size() - 1)));
}

TEST(SauceLook, LetterSpacingAndAspectFromTheFlags) {
    struct Case {
        std::uint8_t data_type, file_type, flags;
        SauceLook want;
    };
    const Case cases[] = {
        {1, 1, 0x00, {}},                           // ANSi, no preference
        {1, 1, 0x02, {false, std::nullopt}},        // 8 pixels
        {1, 1, 0x04, {true, std::nullopt}},         // 9 pixels
        {1, 1, 0x06, {}},                           // 11: invalid
        {1, 1, 0x0B, {false, true}},                // iCE, 8 pixels, legacy aspect
        {1, 0, 0x14, {true, false}},                // ASCII, 9 pixels, square
        {1, 2, 0x18, {std::nullopt, std::nullopt}}, // ANSiMation, aspect 11: invalid
        {5, 80, 0x0C, {true, true}},                // binary text
        {1, 8, 0x0C, {}},                           // TundraDraw carries no such flags
        {6, 0, 0x0C, {}},                           // nor XBin
    };
    for (const Case& c : cases) {
        SauceFields f;
        f.data_type = c.data_type;
        f.file_type = c.file_type;
        f.flags = c.flags;
        EXPECT_EQ(sauce_look(f), c.want) << int(c.data_type) << "/" << int(c.file_type) << " flags " << int(c.flags);
    }
}
