// The essay form.
#include "essay_form.h"

#include "field_editor.h"
#include "images.h"

#include <string>

namespace vok {

// Draws the essay picture while the screen is dark, then collects the nine lines from top to
// bottom through edit_line, storing each one only when its Enter is pressed.
void run_essay_form(AppState& app) {
    Console& con = app.console;
    con.set_cursor_shape(CursorShape::hidden);
    con.clear_screen();
    con.show_image(images::app_essay_image);
    app.fader.fade_in();
    con.set_cursor_shape(CursorShape::normal);
    constexpr int kFirstRow = 15, kLastRow = 23;
    const std::string blank(76, ' ');
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        // Blanks columns 2-77; the field itself starts at column 3.
        con.goto_xy(2, row);
        con.write_text(blank);
        con.goto_xy(1, row);
        // Rows 15 to 23 map to indices 0 to 8, so row 17 fills essay_line[2]; width 76 allows 75
        // characters.
        app.sheet.essay_line[static_cast<std::size_t>(row - kFirstRow)].assign(edit_line(con, 0, 76));
    }
}

} // namespace vok
