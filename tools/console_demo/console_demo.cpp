// A small program on the console layer, run in a real terminal by the
// end-to-end test: a coloured title, CP437 glyphs, the codes of every key
// read, optional data on standard output, a text file written, and the tall mode.
//   console_demo [--stdout TEXT] [--tall] [--delay MS] [--write FILE] [--unfinished FILE] [--overflow]
// --overflow recurses until the stack runs out once the screen is up;
// --unfinished writes FILE whole, left unfinished while keys are read until q.
// q ends with exit code 0, Ctrl-C with the caret-C line and 255.
#include "console.h"
#include "program_main.h"
#include "text_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Deep enough to exhaust any stack; each level keeps a block of it in use.
int descend(int depth) {
    volatile char block[1024];
    block[0] = static_cast<char>(depth);
    return depth == 0 ? 0 : descend(depth - 1) + block[0];
}

} // namespace

int main(int argc, char** argv) {
    std::string data;
    bool tall = false;
    int delay = 0;
    std::string write_path;
    std::string unfinished_path;
    bool overflow = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--stdout" && i + 1 < argc) data = std::string(argv[++i]) + "\r\n";
        if (arg == "--tall") tall = true;
        if (arg == "--delay" && i + 1 < argc) delay = std::atoi(argv[++i]);
        if (arg == "--write" && i + 1 < argc) write_path = argv[++i];
        if (arg == "--unfinished" && i + 1 < argc) unfinished_path = argv[++i];
        if (arg == "--overflow") overflow = true;
    }
    return vok::run_on_terminal([&](vok::Console& con) {
        if (tall) {
            con.set_text_mode(vok::TextMode::colour_80x50);
            for (int i = 1; i <= 45; ++i)
                con.write_line("tall line " + std::to_string(i));
        }
        con.set_text_attr(0x1E);
        con.write_text(" Console demo ");
        con.set_text_attr(0x07);
        con.write_line();
        con.write_text("Glyphs: ");
        for (std::uint8_t c : {0x1E, 0x1F, 0x01, 0xC9, 0xCD, 0xBB, 0xB0, 0xB1, 0xB2, 0xDB})
            con.write_char(c);
        con.write_line();
        con.set_text_attr(0x8C);
        con.write_line("Blinking light red");
        con.set_text_attr(0x07);
        if (!data.empty()) con.write_stdout({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
        if (!write_path.empty()) {
            vok::TextFile file(con);
            file.open_text_write(write_path);
            file.write_line("written by the console demo");
            file.close_text();
        }
        vok::TextFile unfinished(con);
        if (!unfinished_path.empty()) {
            unfinished.open_text_replace(unfinished_path);
            unfinished.write_line("written by the console demo");
        }
        con.set_cursor_shape(vok::CursorShape::normal);
        if (overflow) {
            con.delay_ms(1); // the screen goes out first
            con.write_line("overflow " + std::to_string(descend(1 << 30)));
        }
        if (delay > 0) {
            con.write_line("waiting");
            con.delay_ms(static_cast<std::uint16_t>(delay));
            con.write_line("ready");
        }
        for (;;) {
            const std::uint8_t k = con.read_key();
            if (k == 'q') {
                if (!unfinished_path.empty()) unfinished.close_text();
                con.write_line("bye");
                con.end_program(0);
            }
            char line[32];
            if (k == 0)
                std::snprintf(line, sizeof line, "key 0 %d", con.read_key());
            else
                std::snprintf(line, sizeof line, "key %d", k);
            con.write_line(line);
        }
    });
}
