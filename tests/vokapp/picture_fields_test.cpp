// The form pictures and the form tables agree: every field's cells are the
// placeholder run of its picture, and the cells either side of a free-text
// field are not part of the run.
#include "images.h"
#include "personal_form.h"
#include "role_forms.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vok;
using namespace vok::testing;

namespace {

// Glyph and colour must both match, so a triangle used elsewhere in a picture in another colour
// does not count as part of a field.
bool is_marker(Cell c) { return (c.ch == 0x1E && c.attr == 0x0A) || (c.ch == 0x1F && c.attr == 0x0E); }

std::vector<int> field_columns(const FormStep& step) {
    std::vector<int> cols;
    switch (step.kind) {
    case InputKind::line:
        // The same sum as in the line editor's tests: column 2 and width 5 give columns 5 to 8.
        for (int col = step.column + 3; col <= step.column + step.width + 1; ++col)
            cols.push_back(col);
        break;
    case InputKind::date:
        // Distances 2 and 5 are left out because the picture has the "/" there.
        for (int d : {0, 1, 3, 4, 6, 7})
            cols.push_back(step.column + d);
        break;
    case InputKind::phone:
        // Distances 3 and 7 are the ")" and the "-", columns 16 and 20 for a number that starts in
        // column 13.
        for (int d : {0, 1, 2, 4, 5, 6, 8, 9, 10, 11})
            cols.push_back(step.column + d);
        break;
    // The alias has a fixed place, so the step's own column is not used.
    case InputKind::alias: cols = {75, 76}; break;
    case InputKind::yes_no: cols = {step.column}; break;
    }
    return cols;
}

void expect_fields_on_picture(const ScreenImage& picture, std::span<const FormStep> steps) {
    MemoryPlatform p;
    Console con(p);
    con.set_text_attr(0x0F);
    con.clear_screen();
    con.show_image(picture);
    const Machine& m = con.machine();
    for (const FormStep& step : steps) {
        for (int col : field_columns(step))
            EXPECT_TRUE(is_marker(m.cell(col, step.row))) << "row " << step.row << " column " << col;
        if (step.kind == InputKind::line) {
            // The cells just before and just after the run must not be triangles; otherwise a
            // field entered one cell too short or shifted in the table would still pass.
            EXPECT_FALSE(is_marker(m.cell(step.column + 2, step.row))) << "row " << step.row;
            EXPECT_FALSE(is_marker(m.cell(step.column + step.width + 2, step.row))) << "row " << step.row;
        }
        if (step.kind == InputKind::yes_no) {
            EXPECT_EQ(m.cell(step.column, step.row).ch, 0x1E) << "row " << step.row;
        }
    }
}

TEST(PictureFields, PersonalForm) {
    expect_fields_on_picture(images::app_personal_image, personal_form_steps());
    MemoryPlatform p;
    Console con(p);
    con.show_image(images::app_personal_image);
    EXPECT_EQ(row_text(con.machine(), 17, 26, 26) + row_text(con.machine(), 17, 29, 29), "//");
    // The second telephone number starts in column 54, so its separators are at 53, 57 and 61.
    EXPECT_EQ(row_text(con.machine(), 16, 53, 53) + row_text(con.machine(), 16, 57, 57) +
                  row_text(con.machine(), 16, 61, 61),
              "()-");
}

TEST(PictureFields, RoleForms) {
    for (char role : {'A', 'V', 'M', 'C', 'U'}) {
        SCOPED_TRACE(std::string(1, role));
        const RoleForm* form = find_role_form(role);
        // The next line dereferences the form, so a missing one must end the test here.
        ASSERT_NE(form, nullptr);
        expect_fields_on_picture(*form->picture, form->steps);
    }
    // A code without a form gives a null pointer, which callers have to check before use.
    EXPECT_EQ(find_role_form(0), nullptr);
}

} // namespace
