// The free-text fields of the forms are typed by the line editor at columns
// offset+3 to offset+width+1 of their row; each such run must be exactly one
// placeholder run of the picture; the date, telephone, alias and yes/no
// inputs find their slots and separators; the essay lines find blank cells.
#include "images.h"
#include "picture_cells.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::testing_pictures;

namespace {

// Checks fixed field coordinates against the cells stored in the form pictures, so a picture edit
// that shifts a field fails here. Each test walks a table or list of positions and reads single
// cells with cell_at, for raw character and attribute, or text_at, for separators and box sides.
// The two helpers take their coordinates in opposite order: cell_at wants column then row, text_at
// row then column.
struct EditorCall {
    const char* form;
    const ScreenImage& image;
    int row, offset, width;
};

// Either character counts and the attribute is ignored, so a run may mix the two and use any
// colours.
bool placeholder(CellBytes c) { return c.ch == 0x1E || c.ch == 0x1F; }

TEST(FormEditorCells, EveryFreeTextFieldIsExactlyOnePlaceholderRun) {
    using namespace vok::images;
    // Offset and width are the line editor's arguments, not picture columns; a field moved in a
    // form has to change in both places.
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
        // The run is width - 1 cells long: offset 8 and width 27 give columns 11 to 36, which is
        // 26 cells.
        const int first = call.offset + 3;
        const int last = call.offset + call.width + 1;
        SCOPED_TRACE(std::string(call.form) + " row " + std::to_string(call.row) + " cells " + std::to_string(first) +
                     "-" + std::to_string(last));
        // The cells just outside must not be placeholders; without these two checks a slot wider
        // than the editor's field would pass.
        EXPECT_FALSE(placeholder(cell_at(call.image, first - 1, call.row)));
        EXPECT_FALSE(placeholder(cell_at(call.image, last + 1, call.row)));
        for (int col = first; col <= last; ++col)
            EXPECT_TRUE(placeholder(cell_at(call.image, col, call.row))) << "column " << col;
    }
}

TEST(FormEditorCells, PatternFieldsFindTheirSlotsAndSeparators) {
    const auto& personal = images::app_personal_image;
    // Two-cell groups with a separator after each of the first two: slots 24-25, 27-28 and 30-31,
    // slashes at 26 and 29.
    const int date = 24; // the slots of a date start here, on row 17
    for (int col : {date, date + 1, date + 3, date + 4, date + 6, date + 7})
        EXPECT_TRUE(placeholder(cell_at(personal, col, 17))) << "date slot " << col;
    EXPECT_EQ(text_at(personal, 17, date + 2, 1), "/");
    EXPECT_EQ(text_at(personal, 17, date + 5, 1), "/");

    // The first entry has to name std::pair, since the bare braces after it give no type to
    // deduce. Start is the first digit's column, one past the opening bracket: for 13 the brackets
    // stand at 12 and 16, the dash at 20, and the slots at 13-15, 17-19 and 21-24.
    for (auto [start, row] : {std::pair{13, 20}, {13, 23}, {54, 16}}) {
        SCOPED_TRACE("telephone at " + std::to_string(start) + ", row " + std::to_string(row));
        for (int slot : {0, 1, 2, 4, 5, 6, 8, 9, 10, 11})
            EXPECT_TRUE(placeholder(cell_at(personal, start + slot, row))) << "slot column " << start + slot;
        EXPECT_EQ(text_at(personal, row, start - 1, 1), "(");
        EXPECT_EQ(text_at(personal, row, start + 3, 1), ")");
        EXPECT_EQ(text_at(personal, row, start + 7, 1), "-");
    }
    // Only these two cells are required; their neighbours are not looked at, so a longer run would
    // pass too.
    EXPECT_TRUE(placeholder(cell_at(personal, 75, 5)) && placeholder(cell_at(personal, 76, 5))) << "alias";
}

TEST(FormEditorCells, YesNoPromptsHaveOneCellFields) {
    using namespace vok::images;
    // Column comes before row here, the reverse of EditorCall, so entries can't be copied between
    // the two tables unchanged.
    const struct {
        const ScreenImage& image;
        int col, row;
    } prompts[] = {{app_personal_image, 74, 8},    {app_personal_image, 62, 14},    {app_coder_form_image, 35, 20},
                   {app_coder_form_image, 76, 20}, {app_courier_form_image, 44, 5}, {app_courier_form_image, 32, 17}};
    for (const auto& p : prompts) {
        const CellBytes c = cell_at(p.image, p.col, p.row);
        // Stricter than placeholder(): 0x1F is refused, and the attribute must match as well.
        EXPECT_EQ(c.ch, 0x1E) << p.col << "," << p.row;
        EXPECT_EQ(c.attr, 0x0A) << p.col << "," << p.row;
        // Both neighbours must be something else, which holds the field to a single cell.
        EXPECT_FALSE(placeholder(cell_at(p.image, p.col - 1, p.row)));
        EXPECT_FALSE(placeholder(cell_at(p.image, p.col + 1, p.row)));
    }
}

TEST(FormEditorCells, EssayLinesAreBlankBetweenTheBoxSides) {
    for (int row = 15; row <= 23; ++row) {
        // The length 1 counts cells, not bytes: the box character fills one cell but takes three
        // bytes in UTF-8.
        EXPECT_EQ(text_at(images::app_essay_image, row, 1, 1), "│") << "row " << row;
        EXPECT_EQ(text_at(images::app_essay_image, row, 79, 1), "│") << "row " << row;
        for (int col = 2; col <= 78; ++col) {
            const CellBytes c = cell_at(images::app_essay_image, col, row);
            EXPECT_EQ(c.ch, ' ') << "row " << row << " col " << col;
            // The high four bits hold the background and the blink or bright bit, so 0x07 passes
            // and 0x17 fails. The foreground is left free because a space doesn't show it.
            EXPECT_EQ(c.attr >> 4, 0) << "row " << row << " col " << col;
        }
    }
}

} // namespace
