// The preview tool's exports: an .ANS that an ANSI driver draws back into the
// picture's cells, and a whole-row .BIN, each with a SAUCE record of its size.
#include "ansi_driver.h"
#include "cp437.h"
#include "image_catalogue.h"
#include "machine/cell.h"
#include "picture_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vok;
using vok::picture::ExportInfo;

namespace {

// The bytes are put together by shifts, lowest first, so the result is the same whatever the byte
// order of the host.
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// The top byte is widened to unsigned before its shift, because a value of 0x80 or more moved up
// by 24 would not fit a signed int.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<std::uint32_t>(p[3]) << 24;
}

// A blank shows no foreground, so the low four bits of the attribute are ignored, and byte 0
// counts as a space. Blink sits in the masked high bits, so 0x80 does not pass.
bool blank_on_black(Cell c) { return (c.ch == ' ' || c.ch == 0) && (c.attr & 0xF0) == 0; }

TEST(PictureExport, AnsiDriverDrawsTheAnsBackIntoThePicture) {
    for (const auto& [name, image] : images::kAllImages) {
        SCOPED_TRACE(name);
        const auto ans = picture::to_ans(image->bytes, ExportInfo{std::string(name), "", "VOK", "19940714"});
        ASSERT_GT(ans.size(), 129u);
        const std::uint8_t* record = ans.data() + ans.size() - 128;
        // The layout is the drawing, one 0x1A byte, then the 128-byte record, which makes size
        // minus 129 the length of the drawing.
        ASSERT_EQ(ans[ans.size() - 129], 0x1A);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record), 7), "SAUCE00");
        EXPECT_EQ(le32(record + 90), ans.size() - 129);
        EXPECT_EQ(record[94], 1); // character
        EXPECT_EQ(record[95], 1); // ANSi
        EXPECT_EQ(le16(record + 96), 80);
        // Halving drops an odd last byte, so a lone character that opens a new row needs one row
        // more. 161 bytes are 80 whole cells, one row, plus 1 gives 2; 3373 bytes are 1686 cells,
        // which already round up to 22.
        EXPECT_EQ(le16(record + 98), (image->bytes.size() / 2 + 79) / 80 + (image->bytes.size() % 160 == 1 ? 1 : 0));

        ArtCanvas canvas(80, 50); // room below the picture, so that the last row's wrap scrolls nothing
        AnsiDriver driver(canvas);
        driver.feed({ans.data(), ans.size() - 129});
        const std::size_t cells = (image->bytes.size() + 1) / 2;
        for (std::size_t i = 0; i < cells; ++i) {
            const int col = static_cast<int>(i % 80) + 1;
            const int row = static_cast<int>(i / 80) + 1;
            const Cell want{image->bytes[i * 2],
                            i * 2 + 1 < image->bytes.size() ? image->bytes[i * 2 + 1] : std::uint8_t{0x07}};
            const Cell got{cp437_byte(canvas.at(col, row).ch), canvas.at(col, row).attr};
            // Two blanks may differ in character 0 or space and in foreground, which cannot be
            // seen; other cells must match exactly.
            if (blank_on_black(want)) {
                EXPECT_TRUE(blank_on_black(got)) << "col " << col << " row " << row;
            } else {
                EXPECT_EQ(got, want) << "col " << col << " row " << row;
            }
        }
    }
}

TEST(PictureExport, AnsReplacesCharactersTheDriverWouldActOn) {
    // Five cells: the ESC, line feed and 0x1A characters are the three replaced, while 'A' and
    // 0x1E stay.
    const std::vector<std::uint8_t> bytes = {'A', 0x07, 0x1B, 0x07, 0x0A, 0x07, 0x1A, 0x07, 0x1E, 0x0A};
    int replaced = 0;
    const auto ans = picture::to_ans(bytes, ExportInfo{}, &replaced);
    EXPECT_EQ(replaced, 3);
    // The tail has to be cut off first, since its own 0x1A marker would make the search below
    // fail.
    const std::string text(ans.begin(), ans.end() - 129);
    EXPECT_EQ(text.find('\x1A'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find('\x1E'), std::string::npos); // the field marker prints as its glyph
}

TEST(PictureExport, BinHoldsWholeRowsAndSaysItsWidth) {
    const auto& image = images::app_courier_form_image; // 22 rows, the last cell without attribute
    const auto bin = picture::to_bin(image.bytes, ExportInfo{"app_courier_form_image", "", "VOK", "19940714"});
    ASSERT_EQ(bin.size(), 22u * 160u + 129u);
    EXPECT_EQ(std::memcmp(bin.data(), image.bytes.data(), image.bytes.size()), 0);
    EXPECT_EQ(bin[image.bytes.size()], 0x07); // the odd last cell's attribute
    // Past the added attribute, the rest of row 22 is filled with pairs of a space and 0x07.
    for (std::size_t i = image.bytes.size() + 1; i < 22u * 160u; i += 2) {
        EXPECT_EQ(bin[i], ' ');
        EXPECT_EQ(bin[i + 1], 0x07);
    }
    const std::uint8_t* record = bin.data() + bin.size() - 128;
    EXPECT_EQ(bin[bin.size() - 129], 0x1A);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 7), 35),
              "app_courier_form_image" + std::string(13, ' '));
    EXPECT_EQ(record[94], 5);  // binary text
    EXPECT_EQ(record[95], 40); // 80 columns, in character pairs
    EXPECT_EQ(le32(record + 90), 22u * 160u);
}

} // namespace
