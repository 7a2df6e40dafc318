// Each display ends with the key of its final wait. After the last one, the
// prompt goes on the row below the art's last row that shows anything, or,
// when the art fills the screen, on a new line that scrolls it up by one.
#include "lone_file.h"

#include "bios_keys.h"
#include "cell_look.h"
#include "cp437.h"
#include "file_display.h"
#include "files/dir_search.h"
#include "info_panels.h"
#include "shell_quote.h"

#include <filesystem>
#include <system_error>

namespace vok {
namespace {

// The last row (1-based) of the machine's screen that shows anything, 0 when
// none does. Nothing shows in a cell whose glyph is empty and whose background
// is black: rows the screen scrolled in, or that the art left, in such cells
// are not part of the picture whatever their foreground.
int last_shown_row(const Machine& machine) {
    for (int row = machine.rows(); row > 0; --row)
        for (int col = 1; col <= kColumns; ++col) {
            const Cell cell = machine.cell(col, row);
            const CellLook look = look_of(cp437_to_unicode(cell.ch), cell.attr, machine.ice_colours);
            if (look.shows_fg || look.bg_index != 0) return row;
        }
    return 0;
}

} // namespace

void show_lone_files(Console& console, const ViewerSettings& settings, std::span<const std::string> paths,
                     std::string* not_shown) {
    // Each display starts the art afresh; the last one's stays on the screen to the end.
    ShownArt art(console);
    bool all_shown = true;
    for (const std::string& path : paths) {
        std::string notice;
        const auto details = [&console, &path] {
            DetailsOf of{display_name_of(path), std::nullopt, read_sauce_details(path), {}};
            std::error_code ec;
            if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec) of.size = size;
            details_panel(console, of);
        };
        const std::uint8_t key = display_file(console, settings, path, art, &notice, details);
        if (!notice.empty()) {
            all_shown = false;
            if (not_shown != nullptr) *not_shown += "vokview: " + shell_quote(path) + ": " + notice + "\n";
        }
        if (key == bios::kEsc || Console::up_case(key) == 'Q') break;
    }
    const int rows = console.screen_rows();
    const int last = last_shown_row(console.machine());
    console.set_window(1, 1, kColumns, rows);
    if (last < rows)
        console.goto_xy(1, last + 1);
    else
        console.goto_xy(kColumns, rows);
    console.set_cursor_shape(CursorShape::normal);
    console.end_program(all_shown ? 0 : 1);
}

} // namespace vok
