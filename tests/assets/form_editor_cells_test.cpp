// The free-text fields of the forms are typed by the line editor at columns
// offset+3 to offset+width+1 of their row; each such run must be exactly one
// placeholder run of the picture, and the essay lines must find blank cells.
#include "images.h"
#include "picture_cells.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::testing_pictures;

namespace {

struct EditorCall {
    const char* form;
    const ScreenImage& image;
    int row, offset, width;
};

bool placeholder(CellBytes c) { return c.ch == 0x1E || c.ch == 0x1F; }

TEST(FormEditorCells, EveryFreeTextFieldIsExactlyOnePlaceholderRun) {
    using namespace vok::images;
    const EditorCall calls[] = {
        {"personal", app_personal_image, 5, 8, 27},
        {"personal", app_personal_image, 8, 11, 24},
        {"personal", app_personal_image, 11, 6, 29},
        {"personal", app_personal_image, 14, 10, 25},
        {"personal", app_personal_image, 20, 51, 24},
        {"personal", app_personal_image, 23, 53, 22},
        {"personal", app_personal_image, 9, 43, 32},
        {"personal", app_personal_image, 10, 43, 32},
        {"personal", app_personal_image, 11, 43, 32},
        {"personal", app_personal_image, 15, 51, 24},
        {"personal", app_personal_image, 17, 46, 29},
        {"ansi", app_ansi_form_image, 5, 38, 37},
        {"ansi", app_ansi_form_image, 8, 35, 40},
        {"ansi", app_ansi_form_image, 11, 29, 46},
        {"ansi", app_ansi_form_image, 14, 39, 36},
        {"ansi", app_ansi_form_image, 17, 20, 14},
        {"ansi", app_ansi_form_image, 17, 60, 15},
        {"ansi", app_ansi_form_image, 20, 41, 34},
        {"ansi", app_ansi_form_image, 23, 42, 33},
        {"vga", app_vga_form_image, 5, 38, 37},
        {"vga", app_vga_form_image, 8, 37, 38},
        {"vga", app_vga_form_image, 11, 35, 40},
        {"vga", app_vga_form_image, 14, 29, 46},
        {"vga", app_vga_form_image, 17, 31, 44},
        {"vga", app_vga_form_image, 20, 43, 32},
        {"coder", app_coder_form_image, 5, 32, 43},
        {"coder", app_coder_form_image, 8, 35, 40},
        {"coder", app_coder_form_image, 11, 35, 40},
        {"coder", app_coder_form_image, 14, 29, 46},
        {"coder", app_coder_form_image, 17, 47, 28},
        {"coder", app_coder_form_image, 23, 37, 38},
        {"musician", app_musician_form_image, 5, 38, 37},
        {"musician", app_musician_form_image, 8, 35, 40},
        {"musician", app_musician_form_image, 11, 29, 46},
        {"musician", app_musician_form_image, 14, 37, 38},
        {"musician", app_musician_form_image, 17, 12, 22},
        {"musician", app_musician_form_image, 17, 57, 18},
        {"musician", app_musician_form_image, 20, 41, 34},
        {"musician", app_musician_form_image, 23, 43, 32},
        {"courier", app_courier_form_image, 6, 2, 73},
        {"courier", app_courier_form_image, 7, 2, 73},
        {"courier", app_courier_form_image, 8, 2, 73},
        {"courier", app_courier_form_image, 12, 2, 73},
        {"courier", app_courier_form_image, 13, 2, 73},
        {"courier", app_courier_form_image, 14, 2, 73},
        {"courier", app_courier_form_image, 17, 64, 11},
        {"courier", app_courier_form_image, 20, 17, 17},
        {"courier", app_courier_form_image, 20, 55, 20},
    };
    for (const auto& call : calls) {
        const int first = call.offset + 3;
        const int last = call.offset + call.width + 1;
        SCOPED_TRACE(std::string(call.form) + " row " + std::to_string(call.row) + " cells " + std::to_string(first) +
                     "-" + std::to_string(last));
        EXPECT_FALSE(placeholder(cell_at(call.image, first - 1, call.row)));
        EXPECT_FALSE(placeholder(cell_at(call.image, last + 1, call.row)));
        for (int col = first; col <= last; ++col)
            EXPECT_TRUE(placeholder(cell_at(call.image, col, call.row))) << "column " << col;
    }
}

TEST(FormEditorCells, EssayLinesAreBlankBetweenTheBoxSides) {
    for (int row = 15; row <= 23; ++row) {
        EXPECT_EQ(text_at(images::app_essay_image, row, 1, 1), "│") << "row " << row;
        EXPECT_EQ(text_at(images::app_essay_image, row, 79, 1), "│") << "row " << row;
        for (int col = 2; col <= 78; ++col) {
            const CellBytes c = cell_at(images::app_essay_image, col, row);
            EXPECT_EQ(c.ch, ' ') << "row " << row << " col " << col;
            EXPECT_EQ(c.attr >> 4, 0) << "row " << row << " col " << col;
        }
    }
}

} // namespace
