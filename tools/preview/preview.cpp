// Developer tool: shows one picture in the terminal as the VGA palette
// colours it, and exports it for ANSI editors. The picture is a source file
// (*.pic, read fresh, so an artist sees an edit without a rebuild) or the name
// of a picture compiled into the programs.
#include "colour_pen.h"
#include "cp437.h"
#include "image_catalogue.h"
#include "machine/machine.h"
#include "picture_export.h"
#include "picture_source.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Shows one picture on the terminal and, on request, exports it as files. The arguments are read
// first, then the picture is loaded: a name ending in .pic is read and parsed from disk, while any
// other must match a compiled picture exactly. Exports come before drawing, so a failed load or
// export ends with status 1 and leaves the screen untouched. On a terminal the rows are placed by
// cursor position on a cleared screen; otherwise they are written as lines.
std::optional<Bytes> load(const std::string& what) {
    if (what.ends_with(".pic")) {
        std::ifstream in(what, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "preview: cannot read %s\n", what.c_str());
            return std::nullopt;
        }
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto parsed = vok::picture::parse_source(text);
        if (!parsed.ok()) {
            // The file:line: message form lets editors jump to the faulty line.
            std::fprintf(stderr, "%s:%d: %s\n", what.c_str(), parsed.error_line, parsed.error.c_str());
            return std::nullopt;
        }
        return std::move(parsed.bytes);
    }
    for (const auto& n : vok::images::kAllImages)
        if (what == n.name) return Bytes(n.image->bytes.begin(), n.image->bytes.end());
    std::fprintf(stderr, "preview: %s is neither a .pic file nor a compiled picture\n", what.c_str());
    return std::nullopt;
}

// The picture in the VGA palette through the terminal's pen, row by row.
std::string render(const Bytes& bytes, vok::ColourDepth depth, bool positioned) {
    const int rows = vok::picture::picture_rows(bytes);
    const std::size_t cells = (bytes.size() + 1) / 2;
    vok::ColourPen pen(depth);
    // A colour number becomes a palette value in two steps: first its DAC index, then the default
    // register at that index.
    auto code = [&pen](int colour) {
        return pen.code(vok::Machine::default_register(vok::Machine::dac_index_of_colour(colour)));
    };
    std::string out;
    for (int r = 0; r < rows; ++r) {
        // Terminal rows count from 1, so r = 0 goes to "1;1H". Placing each row means no newline
        // is needed, which could scroll the screen after the bottom row.
        if (positioned) out += "\x1b[" + std::to_string(r + 1) + ";1H";
        for (int c = 0; c < 80; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * 80 + c);
            // These defaults fill the cells beyond the end of the picture, and 0x07 also serves an
            // odd last character that has no attribute.
            std::uint8_t ch = ' ';
            std::uint8_t attr = 0x07;
            if (i < cells) ch = bytes[i * 2];
            if (i * 2 + 1 < bytes.size()) attr = bytes[i * 2 + 1];
            const vok::CellLook look = vok::look_of(vok::cp437_to_unicode(ch), attr, false);
            // A colour that the cell does not show is passed as kAnyColour instead of being looked
            // up. A blinking cell passes its background even when shows_bg is false.
            pen.set(out, look.shows_fg ? code(look.fg_index) : vok::kAnyColour,
                    look.shows_bg || look.blink ? code(look.bg_index) : vok::kAnyColour, look.blink);
            vok::append_utf8(out, vok::cp437_to_unicode(ch));
        }
        // The reset comes before the newline so that the row's colours do not carry over into the
        // next line.
        pen.reset(out);
        if (!positioned) out += '\n';
    }
    return out;
}

bool write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered data may fail only when it is flushed, so the test follows the flush. It catches a
    // failed open as well, because the stream then stays in its failed state.
    if (out.flush()) return true;
    std::fprintf(stderr, "preview: cannot write %s\n", path.c_str());
    return false;
}

void wait_for_key() {
    termios saved{};
    // Fails when standard input is not a terminal; there are then no settings to change and
    // nothing to wait for.
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios raw = saved;
    // Without ICANON a key arrives at once instead of after Enter, and without ECHO it does not
    // appear on top of the picture.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char c;
    // The result does not matter: a key, end of input and an error all lead to restoring the
    // settings.
    [[maybe_unused]] const auto n = read(STDIN_FILENO, &c, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

// Returns 2, so main can print the text and leave in one statement, with a status distinct from
// the 1 of a failed load or export.
int usage() {
    std::fprintf(stderr, "usage: preview [--colours truecolor|256|16] [--bin FILE] [--ans FILE] [--author NAME]\n"
                         "               [--date CCYYMMDD] [--quiet] PICTURE\n"
                         "PICTURE is a .pic source or a compiled picture's name (app_title_image, ...).\n"
                         "Without --quiet the picture is drawn; on a terminal it stays until a key is pressed.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    vok::ColourDepth depth = vok::ColourDepth::direct;
    std::string bin_path, ans_path, what;
    vok::picture::ExportInfo info;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but stands last matches no branch below and ends in
        // usage().
        const bool has_value = i + 1 < argc;
        if (arg == "--colours" && has_value) {
            const std::string_view v = argv[++i];
            if (v == "truecolor")
                depth = vok::ColourDepth::direct;
            else if (v == "256")
                depth = vok::ColourDepth::indexed256;
            else if (v == "16")
                depth = vok::ColourDepth::basic16;
            else
                return usage();
        } else if (arg == "--bin" && has_value)
            bin_path = argv[++i];
        else if (arg == "--ans" && has_value)
            ans_path = argv[++i];
        else if (arg == "--author" && has_value)
            info.author = argv[++i];
        else if (arg == "--date" && has_value)
            info.date = argv[++i];
        else if (arg == "--quiet")
            quiet = true;
        else if (!arg.starts_with("--") && what.empty())
            what = arg;
        else
            return usage();
    }
    if (what.empty()) return usage();
    const auto bytes = load(what);
    if (!bytes) return 1;
    // The title is the name without directory and extension: "art/logo.pic" gives "logo".
    info.title = std::filesystem::path(what).stem().string();

    if (!bin_path.empty() && !write_file(bin_path, vok::picture::to_bin(*bytes, info))) return 1;
    if (!ans_path.empty()) {
        int replaced = 0;
        if (!write_file(ans_path, vok::picture::to_ans(*bytes, info, &replaced))) return 1;
        if (replaced > 0)
            std::fprintf(stderr,
                         "preview: %d cells hold a control character an ANSI driver acts on; written as spaces\n",
                         replaced);
    }
    if (quiet) return 0;

    const bool terminal = isatty(STDOUT_FILENO) != 0;
    // Hides the cursor and clears the screen, but only on a terminal, so redirected output holds
    // just the rows and their colour codes.
    std::string screen = terminal ? "\x1b[?25l\x1b[2J" : "";
    screen += render(*bytes, depth, terminal);
    std::fwrite(screen.data(), 1, screen.size(), stdout);
    // Without the flush part of the picture could stay in the buffer while the program waits for a
    // key.
    std::fflush(stdout);
    if (terminal) {
        // Standard input may be redirected even when the output is a terminal, so it is tested
        // separately.
        if (isatty(STDIN_FILENO)) wait_for_key();
        // Undoes the setup: default colours, then the cursor shown again.
        std::fputs("\x1b[0m\x1b[?25h\r\n", stdout);
    }
    return 0;
}
