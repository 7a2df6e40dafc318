// Showing a file: the art is read in pieces, cut at its trailer, split into
// lines and written with CR LF to standard output, where the ANSI driver or a
// redirection takes it. The driver hands the rows it scrolls away to the
// display's scrollback for the final wait.
#include "file_display.h"

#include "art_lines.h"
#include "art_player.h"
#include "bios_keys.h"
#include "display_pace.h"
#include "files/byte_file.h"
#include "picture_file.h"
#include "program_exit.h"
#include "text_file.h"
#include "text_filter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace vok {
namespace {
constexpr int kLinesPerPause = 25;
constexpr std::size_t kPieceBytes = 4096;
constexpr std::uint8_t kDisplayAttr = 15; // white on black
constexpr std::uint8_t kPanelAttr = 127;  // white on light grey, what the panel draws with

// A file that cannot be opened ends the program as a text file's open would:
// the open's own error, or access denied for something that is not a file.
// A FIFO or a device is played as it comes; the wait for a FIFO's writer
// still answers Ctrl-Break.
void open_art(Console& console, ByteFile& file, const std::string& path) {
    for (;;) {
        errno = 0;
        if (file.open(path, ByteFile::Accept::streams_too)) return;
        if (errno != EINTR) break;
        console.poll_break();
    }
    console.run_time_error(errno != 0 ? dos_error_from_errno(errno, false) : kAccessDenied);
}

} // namespace

void ShownArt::start(int width, ArtCell blank, AnsiLayout layout) {
    const int columns = std::clamp(width, kColumns, kArtMaxWidth);
    history_.emplace(columns);
    canvas_.emplace(columns, console_.screen_rows(), &*history_);
    canvas_->clear(blank);
    window_ = {&*canvas_, &*history_};
    console_.show_art(&window_, layout);
}

std::string play_file(Console& console, const ViewerSettings& settings, const std::string& path, ShownArt& art) {
    ByteFile file;
    open_art(console, file, path);
    // A stream has no end to look back from: its art ends at its first 0x1A,
    // and its name alone says its format.
    ArtTrailer art_trailer;
    std::vector<std::uint8_t> head(kFormatHeadBytes);
    if (file.seekable()) {
        art_trailer = read_art_trailer(file);
        if (!file.rewind()) console.run_time_error(kDiskReadError);
        const long n = file.read(head);
        if (n < 0 || !file.rewind()) console.run_time_error(kDiskReadError);
        head.resize(static_cast<std::size_t>(n));
    } else {
        head.clear();
    }
    const FormatChoice format = choose_format(head, art_trailer.fields, path);
    if (!format.not_art.empty()) return "Not character art: its SAUCE record says it is " + format.not_art + ".";

    // Esc ends the playing: at a pause, or typed at any time while it plays
    // (looked for after every piece the pace lets out and every line).
    bool stopped = false;
    int line_count = 0;
    DisplayPace pace(console, settings.baud);
    auto line_paced = [&] {
        pace.line_ended();
        if (settings.pausing && ++line_count == kLinesPerPause) {
            stopped = console.read_key() == bios::kEsc;
            pace.paused();
            line_count = 0;
        }
        stopped = stopped || console.take_typed(bios::kEsc);
        return !stopped;
    };

    if (is_picture(format.format)) {
        // Its bytes are not text: standard output gets none of them. A row
        // stands for a line, its bytes those of its cells.
        const PictureRead picture =
            read_picture([&file](std::span<std::uint8_t> b) { return file.read(b); }, art_trailer, format);
        if (picture.error != 0) console.run_time_error(kDiskReadError);
        if (!picture.load.ok()) return "Not shown: " + picture.load.error + ".";
        const ArtImage& image = picture.load.image;
        art.start(image.width, {' ', console.text_attr(), {}, {}});
        draw_picture(art.canvas(), image, [&] {
            console.art_moved();
            pace.sent(2 * static_cast<std::size_t>(image.width));
            return line_paced();
        });
        console.art_moved();
        return {};
    }

    TextFile out(console);
    out.open_text_write("");
    const std::size_t trailer = art_trailer.bytes;
    art.start(art_width(art_trailer), {' ', console.text_attr(), {}, {}}, art_layout(art_trailer, settings.layout));
    art.canvas().ice_colours = art_trailer.ice_colours;
    console.art_moved();

    auto text = [&](std::span<const std::uint8_t> bytes) {
        while (!bytes.empty() && !stopped) {
            const std::size_t n = pace.piece_bytes(bytes.size());
            out.write_text({reinterpret_cast<const char*>(bytes.data()), n});
            pace.sent(n);
            bytes = bytes.subspan(n);
            stopped = console.take_typed(bios::kEsc);
        }
    };
    auto line_end = [&] {
        if (stopped) return false;
        out.write_line();
        pace.sent(2);
        return line_paced();
    };

    // The last `trailer` bytes read are held back until the end of the file
    // shows whether they are the trailer. PCBoard and Avatar codes become the
    // driver's own before the lines are split.
    ArtLines lines;
    ArtTextFilter filter(format.format);
    auto split = [&](std::span<const std::uint8_t> bytes) { return lines.feed(bytes, text, line_end); };
    std::vector<std::uint8_t> buffer(kPieceBytes + trailer);
    std::size_t held = 0;
    for (bool more = true; more;) {
        const long n = file.read(std::span(buffer.data() + held, kPieceBytes));
        if (n < 0) console.run_time_error(kDiskReadError);
        held += static_cast<std::size_t>(n);
        const bool at_end = static_cast<std::size_t>(n) < kPieceBytes;
        const std::size_t ready = held > trailer ? held - trailer : 0;
        more = filter.pass(std::span(buffer.data(), ready), split) && !at_end && !stopped;
        std::memmove(buffer.data(), buffer.data() + ready, held - ready);
        held -= ready;
        if (!more && at_end && !stopped) filter.pass_end(split);
    }
    out.close_text();
    return {};
}

// The rows are counted from the first that scrolled off; `first` is the first
// of them the terminal shows. The window's top is `first` while that leaves
// the screen inside the rows; past it the window stays at the bottom and the
// terminal's view moves down the screen, following the cursor, which is put
// on the view's edge in the direction of the move.
std::uint8_t scroll_back(Console& console, ShownArt& art) {
    ArtWindow& window = art.window();
    const std::size_t bottom = window.history_rows(); // the window's top when the live screen is shown
    const int screen_rows = console.screen_rows();
    const auto screen = static_cast<std::size_t>(screen_rows);
    const auto page = static_cast<std::size_t>(std::clamp(console.platform().shown_rows(screen_rows), 1, screen_rows));
    const std::size_t last = bottom + screen - page; // the first row shown at the end
    const int rightmost = window.width() - kColumns + 1;
    constexpr int kPan = 8;
    std::size_t first = last;
    std::uint8_t key = 0;
    if (page < screen) console.goto_xy(kColumns, screen_rows);
    for (;;) {
        if ((key = console.read_key()) != 0) break;
        std::size_t next = first;
        int left = window.left;
        switch (console.read_key()) {
        case bios::kScanUp: next = first - std::min<std::size_t>(first, 1); break;
        case bios::kScanDown: next = std::min(first + 1, last); break;
        case bios::kScanPgUp: next = first - std::min(first, page); break;
        case bios::kScanPgDn: next = std::min(first + page, last); break;
        case bios::kScanHome: next = 0; break;
        case bios::kScanEnd: next = last; break;
        case bios::kScanLeft: left = std::max(left - kPan, 1); break;
        case bios::kScanRight: left = std::min(left + kPan, rightmost); break;
        default: next = SIZE_MAX;
        }
        if (next == SIZE_MAX) break;
        if (next != first || left != window.left) {
            const std::size_t top = std::min(next, bottom);
            const auto view = static_cast<int>(next - top); // rows of the screen above the terminal's view
            console.goto_xy(kColumns, next < first ? view + 1 : view + static_cast<int>(page));
            first = next;
            window.top = top;
            window.left = left;
            console.art_moved();
        }
    }
    window.top = ArtWindow::kLive;
    window.left = 1;
    console.art_moved();
    return key;
}

std::uint8_t display_file(Console& console, const ViewerSettings& settings, const std::string& path, ShownArt& art,
                          std::string* not_shown) {
    console.set_text_mode(settings.view_mode.text_mode);
    console.set_text_attr(kDisplayAttr);
    console.set_cursor_shape(CursorShape::hidden);
    console.set_window(1, 1, kColumns, settings.view_mode.rows());
    console.clear_screen();
    if (const std::string notice = play_file(console, settings, path, art); !notice.empty()) {
        // One line on the screen says why; a key goes back.
        if (not_shown != nullptr) *not_shown = notice;
        console.set_cursor_shape(CursorShape::hidden);
        console.goto_xy(1, 1);
        console.write_text(notice.substr(0, kColumns));
        const std::uint8_t key = console.read_key();
        if (key == 0) console.read_key(); // an extended key's scan code
        return key;
    }
    // The cursor waits out of the way, near the bottom right of the art; on a
    // terminal shorter than the screen the view follows it, so it stays low.
    console.goto_xy(kColumns, settings.view_mode.rows() - 1);
    return scroll_back(console, art);
}

void show_file(Console& console, const ViewerSettings& settings, const std::string& path) {
    console.save_screen();
    {
        ShownArt art(console);
        display_file(console, settings, path, art);
    }
    console.set_text_mode(TextMode::colour_80x25);
    console.set_text_attr(kPanelAttr);
    console.restore_screen();
}

} // namespace vok
