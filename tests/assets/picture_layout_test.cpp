// The frames and panels the screens are laid out with: the role menu panel,
// the essay box, the credit boxes of the exit screen, the title bars of the
// viewer, and the viewer's list, key help and settings boxes.
#include "images.h"
#include "picture_cells.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::testing_pictures;

namespace {

// A single-line box: corners, edges and sides in box-drawing characters.
void expect_single_line_box(const ScreenImage& image, int left, int top, int right, int bottom) {
    // The coordinates are added to each failure below, since one test may check several boxes.
    SCOPED_TRACE("box " + std::to_string(left) + "," + std::to_string(top) + " - " + std::to_string(right) + "," +
                 std::to_string(bottom));
    EXPECT_EQ(text_at(image, top, left, 1), "┌");
    EXPECT_EQ(text_at(image, top, right, 1), "┐");
    EXPECT_EQ(text_at(image, bottom, left, 1), "└");
    EXPECT_EQ(text_at(image, bottom, right, 1), "┘");
    // The corners are left out here because they hold their own characters.
    for (int col = left + 1; col < right; ++col) {
        EXPECT_EQ(text_at(image, top, col, 1), "─") << "col " << col;
        EXPECT_EQ(text_at(image, bottom, col, 1), "─") << "col " << col;
    }
    for (int row = top + 1; row < bottom; ++row) {
        EXPECT_EQ(text_at(image, row, left, 1), "│") << "row " << row;
        EXPECT_EQ(text_at(image, row, right, 1), "│") << "row " << row;
    }
}

// Light from the upper left: the half blocks' foreground draws the edge while the background stays
// the panel's grey.
TEST(PictureLayout, RoleMenuPanelIsLightGreyEdgedWhiteAboveAndLeftDarkBelowAndRight) {
    const auto& image = images::app_title_image;
    // The high four bits of an attribute are the background, and 7 is light grey; this takes in
    // all 15 by 7 cells, borders and corners included.
    for (int row = 13; row <= 19; ++row)
        for (int col = 56; col <= 70; ++col)
            EXPECT_EQ(cell_at(image, col, row).attr >> 4, 7) << "col " << col << " row " << row;
    // Stops one cell short of each corner, so the corners are held only to the grey background.
    for (int col = 57; col <= 69; ++col) {
        EXPECT_EQ(text_at(image, 13, col, 1), "▀");
        EXPECT_EQ(cell_at(image, col, 13).attr & 15, 15);
        EXPECT_EQ(text_at(image, 19, col, 1), "▄");
        EXPECT_EQ(cell_at(image, col, 19).attr & 15, 8);
    }
    // Rows 14 to 18 are the five role names of the menu, which lie between these two side edges.
    for (int row = 14; row <= 18; ++row) {
        EXPECT_EQ(text_at(image, row, 56, 1), "▌");
        EXPECT_EQ(cell_at(image, 56, row).attr & 15, 15);
        EXPECT_EQ(text_at(image, row, 70, 1), "▐");
        EXPECT_EQ(cell_at(image, 70, row).attr & 15, 8);
    }
}

// Box arguments run left, top, right, bottom, so the first credit box spans columns 13 to 68 and
// rows 17 to 19 and has one text row, 18.
TEST(PictureLayout, EssayAndExitScreensHaveTheirBoxes) {
    expect_single_line_box(images::app_essay_image, 1, 14, 79, 24);
    expect_single_line_box(images::app_exit_image, 13, 17, 68, 19);
    expect_single_line_box(images::app_exit_image, 13, 20, 68, 23);
    // Blue lines run from the screen's edges to the credit boxes on their text rows.
    for (int row : {18, 21, 22}) {
        for (int col = 1; col <= 80; ++col) {
            // Skips the box itself, which leaves columns 1 to 12 and 69 to 80.
            if (col >= 13 && col <= 68) continue;
            EXPECT_EQ(text_at(images::app_exit_image, row, col, 1), "─") << "col " << col << " row " << row;
            // Masking with 7 drops the intensity bit, so blue (1) and light blue (9) both pass.
            EXPECT_TRUE((cell_at(images::app_exit_image, col, row).attr & 7) == 1) << "col " << col << " row " << row;
        }
    }
}

// The intro's bar has the same shades as the forms' but sits on rows 14 to 16; the main screen's
// is narrower, columns 4 to 76.
TEST(PictureLayout, ViewerTitleBarsFollowTheForms) {
    const auto& intro = images::view_intro_image;
    EXPECT_EQ(text_at(intro, 15, 1, 10), "█▓▓▓▒▒▒░░░");
    EXPECT_EQ(text_at(intro, 15, 70, 10), "░░░▒▒▒▓▓▓█");
    for (int col = 1; col <= 79; ++col) {
        EXPECT_EQ(text_at(intro, 14, col, 1), "▄") << "col " << col;
        EXPECT_EQ(text_at(intro, 16, col, 1), "▀") << "col " << col;
    }
    const auto& main = images::view_main_image;
    for (int col = 4; col <= 76; ++col) {
        EXPECT_EQ(text_at(main, 2, col, 1), "▄") << "col " << col;
        // Only the background is compared on this row, because the title text shares it with the
        // bar.
        EXPECT_EQ(cell_at(main, col, 3).attr >> 4, 7) << "col " << col;
        EXPECT_EQ(text_at(main, 4, col, 1), "▀") << "col " << col;
    }
}

TEST(PictureLayout, ViewerBoxesSurroundTheListKeyHelpAndSettings) {
    const auto& main = images::view_main_image;
    // The list boxes start at row 6, leaving row 7 for headings and rows 8 to 14 for entries.
    // Their sides must agree with the interior columns in the picture catalogue's table, so move
    // both together.
    for (auto [left, right] : {std::pair{3, 18}, {20, 35}, {37, 77}})
        expect_single_line_box(main, left, 6, right, 15);
    expect_single_line_box(main, 5, 17, 75, 19);
    // Three rows high, so each settings box has a single text row, 22.
    for (auto [left, right] : {std::pair{3, 28}, {31, 50}, {54, 77}})
        expect_single_line_box(main, left, 21, right, 23);
}

} // namespace
