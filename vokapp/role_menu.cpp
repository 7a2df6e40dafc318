// The role menu.
#include "role_menu.h"

#include "bios_keys.h"
#include "images.h"

#include <array>
#include <string_view>

namespace vok {

namespace {
// Positions count from the window's corner at column 57, row 14: item cell (2, 1) is screen column
// 58, row 14.
struct MenuItem {
    std::string_view text;
    int column, row; // in the menu window
    char role_code;
};

// The columns roughly centre the texts: "ANSi Artist" covers 2-12 and "Coder" 5-9, both around 7.
// Courier has 'U' because 'C' is taken by Coder.
constexpr std::array<MenuItem, 5> kItems{{
    {"ANSi Artist", 2, 1, 'A'},
    {"VGA Artist", 2, 2, 'V'},
    {"Musician", 3, 3, 'M'},
    {"Coder", 5, 4, 'C'},
    {"Courier", 4, 5, 'U'},
}};

// The keys that leave the menu, and the one that leaves the program, under
// the menu box: each key in white, what it does in dark grey.
struct KeyHint {
    std::string_view key, meaning;
};
// Whole-screen coordinates, unlike those of MenuItem, so the hints have to be written before the
// menu window is set.
struct HintLine {
    int column, row;
    std::array<KeyHint, 2> keys;
};
// The empty second hint of the last line writes nothing; it only fills the array.
constexpr std::array<HintLine, 2> kHints{{
    {45, 20, {{{"Enter", ": choose   "}, {"Esc", ": none of these"}}}},
    {50, 21, {{{"Ctrl-C", ": quit at any time"}, {}}}},
}};

void write_hints(Console& con) {
    con.set_text_background(0);
    for (const HintLine& line : kHints) {
        con.goto_xy(line.column, line.row);
        for (const KeyHint& hint : line.keys) {
            con.set_text_color(15);
            con.write_text(hint.key);
            con.set_text_color(8);
            con.write_text(hint.meaning);
        }
    }
}

} // namespace

void run_role_menu(AppState& app) {
    Console& con = app.console;
    app.fader.fade_out();
    con.set_cursor_shape(CursorShape::hidden);
    con.clear_screen();
    con.show_image(images::app_title_image);
    // Follows the picture, which would otherwise be drawn over the hints, and precedes the
    // fade-in, so both appear together.
    write_hints(con);
    con.goto_xy(1, 17);
    app.fader.fade_in();

    int position = 1;
    std::uint8_t key = 0;
    do {
        con.set_text_background(7);
        con.set_window(57, 14, 78, 21);
        con.set_text_color(8);
        // All five items are written in grey on each turn, which removes the old highlight without
        // having to remember where it was.
        for (const MenuItem& item : kItems) {
            con.goto_xy(item.column, item.row);
            con.write_text(item.text);
        }
        const MenuItem& chosen = kItems[static_cast<std::size_t>(position - 1)];
        con.set_text_color(15);
        con.goto_xy(chosen.column, chosen.row);
        con.write_text(chosen.text);

        // Uses read_key, not read_key_press, because the arrows are recognised by their scan
        // codes. Folding the case lets "h" and "p" move the highlight too; any other key just
        // redraws the menu.
        key = Console::up_case(con.read_key());
        if (key == bios::kEnter)
            app.sheet.role_code = chosen.role_code;
        else if (key == bios::kScanUp)
            --position;
        else if (key == bios::kScanDown)
            ++position;
        // Keeps position within 1 to 5 before it indexes kItems again: Down from 5 gives 6 and
        // then 1, Up from 1 gives 0 and then 5.
        if (position == 6) position = 1;
        if (position == 0) position = 5;
    } while (key != bios::kEnter && key != bios::kEsc);

    // Without this, later screens would place their text relative to the menu window.
    con.set_window(1, 1, 80, 25);
    con.set_text_background(0);
    con.set_text_color(15);
}

} // namespace vok
