// Pictures put on the screen the way the programs do it: the clear's attribute
// shows where a picture ends, and nothing past the 4000th byte is stored.
#include "console.h"
#include "images.h"
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

#include <string>

using namespace vok;

namespace {

std::string row_attrs(const Machine& m, int row, int from, int to) {
    std::string out;
    for (int col = from; col <= to; ++col) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", m.cell(col, row).attr);
        out += hex;
    }
    return out;
}

std::string repeated(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Every cell of the screen holds a marker the pictures never use.
void fill_with_marker(Machine& m) {
    for (int row = 1; row <= m.rows(); ++row)
        for (int col = 1; col <= kColumns; ++col)
            m.put(col, row, {'#', 0x4E});
}

TEST(PictureDisplay, TitleScreenLeavesTheStartBackgroundAfterItsEnd) {
    MemoryPlatform platform;
    platform.start_attr = 0x3B; // light cyan on cyan at program start
    Console con(platform);
    con.clear_screen();
    con.show_image(images::app_title_image);
    const Machine& m = con.machine();
    EXPECT_EQ(row_text(m, 21, 32, 80), std::string(49, ' '));
    EXPECT_EQ(row_attrs(m, 21, 32, 80), repeated("3B", 49));
    for (int row = 22; row <= 25; ++row) {
        EXPECT_EQ(row_text(m, row), std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(row_attrs(m, row, 1, 80), repeated("3B", 80)) << "row " << row;
    }
    // Row 21 up to column 31 is the foot of the drawing, drawn by the picture.
    for (int col = 1; col <= 31; ++col)
        EXPECT_EQ(m.cell(col, 21).attr, images::app_title_image.bytes[3200 + (col - 1) * 2 + 1]);
}

TEST(PictureDisplay, CourierFormsLastCellTakesItsCharacterAndKeepsTheClearsAttribute) {
    MemoryPlatform platform;
    Console con(platform);
    fill_with_marker(con.machine());
    con.set_text_attr(0x0F);
    con.clear_screen();
    con.show_image(images::app_courier_form_image);
    const Machine& m = con.machine();
    EXPECT_EQ(m.cell(7, 22), (Cell{' ', 0x0F}));
    EXPECT_EQ(m.cell(7, 22).ch, images::app_courier_form_image.bytes.back());
    EXPECT_EQ(row_attrs(m, 22, 1, 80), repeated("0F", 80));
    EXPECT_EQ(row_text(m, 22, 1, 80), std::string(80, ' '));
}

TEST(PictureDisplay, IntroOverwritesEveryCellAndStoresNoMoreThan4000Bytes) {
    MemoryPlatform platform;
    Console con(platform);
    fill_with_marker(con.machine());
    con.show_image(images::view_intro_image); // no clear first
    const Machine& m = con.machine();
    // The picture's bytes up to the page's end; its 26th row is not stored (the
    // page of the normal mode has 25 rows), so no cell holds a byte past 4000.
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < kPageBytes; ++i)
        mismatches += m.byte(i) != images::view_intro_image.bytes[i];
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(m.rows(), 25);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_NE(m.cell(col, row), (Cell{'#', 0x4E})) << col << "," << row;
}

TEST(PictureDisplay, MainScreensLastRowIsBlackFromColumn20) {
    MemoryPlatform platform;
    platform.start_attr = 0x1E;
    Console con(platform);
    fill_with_marker(con.machine());
    con.set_text_background(0);
    con.clear_screen();
    con.show_image(images::view_main_image);
    const Machine& m = con.machine();
    EXPECT_EQ(row_text(m, 25, 20, 80), std::string(61, ' '));
    for (int col = 20; col <= 80; ++col)
        EXPECT_EQ(m.cell(col, 25).attr >> 4, 0) << "col " << col;
    EXPECT_EQ(row_attrs(m, 25, 20, 80), repeated("0E", 61));
}

} // namespace
