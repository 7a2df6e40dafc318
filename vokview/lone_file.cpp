// The art's last row is the last one that shows anything; the prompt goes on
// the row below it, or, when the art fills the screen, on a new line that
// scrolls it up by one.
#include "lone_file.h"

#include "art_canvas.h"
#include "file_display.h"
#include "terminal/colour_pen.h"

namespace vok {
namespace {

bool row_is_blank(const Machine& machine, int row) {
    for (int col = 1; col <= kColumns; ++col) {
        const Cell cell = machine.cell(col, row);
        if (shows_foreground(cell.ch) || resolve_colours(cell.attr, machine.bright_backgrounds).background != 0)
            return false;
    }
    return true;
}

} // namespace

void show_lone_file(Console& console, const ViewerSettings& settings, const std::string& path) {
    display_file(console, settings, path);
    const int rows = console.screen_rows();
    int last = rows;
    while (last > 0 && row_is_blank(console.machine(), last))
        --last;
    console.set_window(1, 1, kColumns, rows);
    if (last < rows)
        console.goto_xy(1, last + 1);
    else
        console.goto_xy(kColumns, rows);
    console.set_cursor_shape(CursorShape::normal);
    console.end_program(0);
}

} // namespace vok
