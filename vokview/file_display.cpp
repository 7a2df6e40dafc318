// Showing a file: the lines are read as text (CR LF ends a line, 0x1A ends the
// file, at most 255 characters a line) and written unchanged with CR LF to
// standard output, where the ANSI driver or a redirection takes them.
#include "file_display.h"

#include "bios_keys.h"
#include "text_file.h"

namespace vok {
namespace {
constexpr std::uint16_t kLineDelayMs = 10;
constexpr int kLinesPerPause = 25;
constexpr std::size_t kMaxLine = 255;
constexpr std::uint8_t kDisplayAttr = 15; // white on black
constexpr std::uint8_t kPanelAttr = 127;  // white on light grey, what the panel draws with
} // namespace

void show_file(Console& console, const ViewerSettings& settings, const std::string& path) {
    console.save_screen();
    console.set_text_mode(settings.view_mode);
    console.set_text_attr(kDisplayAttr);
    std::uint8_t pause_key = 0;
    console.set_cursor_shape(CursorShape::hidden);
    TextFile out(console);
    out.open_text_write("");
    console.set_window(1, 1, kColumns, settings.view_rows);
    console.clear_screen();
    TextFile art(console);
    art.open_text_read(path);
    int line_count = 0;
    while (!art.at_eof() && pause_key != bios::kEsc) {
        if (settings.pausing == 1) {
            ++line_count;
            const Text line = art.read_line(kMaxLine);
            out.write_text(line);
            out.write_line();
            console.delay_ms(kLineDelayMs);
            if (line_count == kLinesPerPause) {
                pause_key = console.read_key();
                line_count = 0;
            }
        } else {
            out.write_line(art.read_line(kMaxLine));
            console.delay_ms(kLineDelayMs);
        }
    }
    // The cursor waits out of the way, near the bottom right of the art.
    console.goto_xy(kColumns, 24);
    console.read_key();
    art.close_text();
    out.close_text();
    console.set_text_mode(kModeNormal);
    console.set_text_attr(kPanelAttr);
    console.restore_screen();
}

} // namespace vok
