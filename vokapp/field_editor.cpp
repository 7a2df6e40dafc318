// The free-text field editor.
#include "field_editor.h"

#include "bios_keys.h"
#include "key_press.h"

namespace vok {

Text edit_line(Console& console, int offset, int width) {
    // Position p (1 to width) names the cell at column offset + p + 2;
    // p == width means every cell holds a character.
    int p = 1;
    Text text;
    console.goto_xy(offset + 3, console.where_y());
    console.set_text_color(15);
    for (;;) {
        const std::uint8_t k = read_field_key(console);
        if (k == bios::kEnter) break;
        if (k == bios::kBackspace) {
            if (p >= 2) {
                console.goto_xy(offset + p + 1, console.where_y());
                console.write_char(' ');
                console.goto_xy(offset + p + 1, console.where_y());
                --p;
                text.pop_back();
            }
        } else if (p <= width - 1) {
            console.goto_xy(offset + p + 2, console.where_y());
            console.write_char(k);
            text.push_back(static_cast<char>(k));
            ++p;
        } else {
            console.goto_xy(offset + width + 1, console.where_y());
            console.write_char(k);
            text[static_cast<std::size_t>(width - 2)] = static_cast<char>(k);
        }
        console.goto_xy(offset + p + 2, console.where_y());
    }
    return text;
}

} // namespace vok
