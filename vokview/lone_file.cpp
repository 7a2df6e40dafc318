// The art's last row is the last one that shows anything; the prompt goes on
// the row below it, or, when the art fills the screen, on a new line that
// scrolls it up by one.
#include "lone_file.h"

#include "art_player.h"
#include "file_display.h"

namespace vok {

void show_lone_file(Console& console, const ViewerSettings& settings, const std::string& path) {
    ShownArt art(console);
    display_file(console, settings, path, art);
    const int rows = console.screen_rows();
    const int last = last_shown_row(console.machine());
    console.set_window(1, 1, kColumns, rows);
    if (last < rows)
        console.goto_xy(1, last + 1);
    else
        console.goto_xy(kColumns, rows);
    console.set_cursor_shape(CursorShape::normal);
    console.end_program(0);
}

} // namespace vok
