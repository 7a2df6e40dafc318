// Showing a file: the one player plays it into the display's sink, which
// writes text with CR LF to standard output, where the ANSI driver or a
// redirection takes it, and puts a picture's rows on the canvas. The driver
// hands the rows it scrolls away to the display's scrollback for the final wait.
#include "file_display.h"

#include "art_player.h"
#include "bios_keys.h"
#include "display_pace.h"
#include "files/byte_file.h"
#include "program_exit.h"
#include "text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace vok {

void ShownArt::start(int width, ArtCell blank, AnsiLayout layout, Charset charset) {
    const int columns = std::clamp(width, kColumns, kArtMaxWidth);
    history_.emplace(columns);
    canvas_.emplace(columns, console_.screen_rows(), &*history_);
    canvas_->clear(blank);
    window_ = {&*canvas_, &*history_};
    layout_ = layout;
    charset_ = charset;
    console_.show_art(&window_, layout, charset);
}

namespace {
constexpr int kLinesPerPause = 25;
constexpr std::uint8_t kDisplayAttr = 15; // white on black
constexpr std::uint8_t kPanelAttr = 127;  // white on light grey, what the panel draws with
constexpr std::uint8_t kPauseMarkAttr = 0x70;

// A file that cannot be opened ends the program as a text file's open would:
// the open's own error, or access denied for something that is not a file.
// A FIFO or a device is played as it comes; the wait for a FIFO's writer
// still answers Ctrl-Break.
void open_file(Console& console, ByteFile& file, const std::string& path) {
    for (;;) {
        errno = 0;
        if (file.open(path, ByteFile::Accept::streams_too)) return;
        if (errno != EINTR) break;
        console.poll_break();
    }
    console.run_time_error(errno != 0 ? dos_error_from_errno(errno, false) : kAccessDenied);
}

// The pause's key, read with the mark over the bottom right of what shows;
// the cells under it come back before the art goes on.
std::uint8_t wait_at_pause(Console& console, ShownArt& art) {
    ArtCanvas& canvas = art.canvas();
    const int row = std::min(canvas.rows(), console.screen_rows());
    const int width = static_cast<int>(kPauseMark.size());
    const int first = kColumns - width + 1;
    std::vector<ArtCell> under;
    for (int i = 0; i < width; ++i) {
        ArtCell& cell = canvas.at(first + i, row);
        under.push_back(cell);
        cell = {static_cast<std::uint8_t>(kPauseMark[static_cast<std::size_t>(i)]), kPauseMarkAttr, {}, {}};
    }
    console.copy_art_to_page();
    const std::uint8_t key = console.read_key();
    for (int i = 0; i < width; ++i)
        canvas.at(first + i, row) = under[static_cast<std::size_t>(i)];
    console.copy_art_to_page();
    return key;
}

// The display's sink: text as CR LF lines to standard output, where the
// console's driver draws it on the shown canvas (or a redirection takes the
// bytes), a picture's rows onto the canvas with nothing on standard output,
// a row standing for a line of its cells' bytes; paced, paused as the
// settings say, and stopped by Esc at a pause or typed at any time (looked
// for after every piece the pace lets out and every line).
class DisplaySink final : public ArtSink {
public:
    DisplaySink(Console& console, const ViewerSettings& settings, ShownArt& art)
        : console_(console), settings_(settings), art_(art), out_(console), pace_(console, settings.baud) {}

    void start_text(const TextStart& start) override {
        text_ = true;
        out_.open_text_write("");
        art_.start(start.width, blank(), start.layout, start.charset);
        art_.canvas().ice_colours = start.ice_colours;
        console_.copy_art_to_page();
    }
    bool text(std::span<const std::uint8_t> bytes) override {
        while (!bytes.empty() && !stopped_) {
            const std::size_t n = pace_.piece_bytes(bytes.size());
            out_.write_text({reinterpret_cast<const char*>(bytes.data()), n});
            pace_.sent(n);
            bytes = bytes.subspan(n);
            stopped_ = console_.take_typed(bios::kEsc);
        }
        return !stopped_;
    }
    bool line_end() override {
        if (stopped_) return false;
        out_.write_line();
        pace_.sent(2);
        return line_paced();
    }
    void ice_colours_at_end() override {
        art_.canvas().ice_colours = true;
        console_.copy_art_to_page();
    }
    void start_picture(const ArtImage& picture) override {
        art_.start(picture.width, blank());
        art_.canvas().palette = picture.palette;
        art_.canvas().ice_colours = picture.ice_colours;
    }
    bool row(std::span<const ArtCell> row) override {
        art_.canvas().put_row(row);
        console_.copy_art_to_page();
        pace_.sent(2 * row.size());
        return line_paced();
    }
    void finish() override {
        if (text_)
            out_.close_text();
        else
            console_.copy_art_to_page();
    }

private:
    ArtCell blank() const { return {' ', console_.text_attr(), {}, {}}; }
    bool line_paced() {
        pace_.line_ended();
        if (settings_.pausing && ++lines_ == kLinesPerPause) {
            stopped_ = wait_at_pause(console_, art_) == bios::kEsc;
            pace_.paused();
            lines_ = 0;
        }
        stopped_ = stopped_ || console_.take_typed(bios::kEsc);
        return !stopped_;
    }

    Console& console_;
    const ViewerSettings& settings_;
    ShownArt& art_;
    TextFile out_;
    DisplayPace pace_;
    int lines_ = 0;     // since the last pause
    bool text_ = false; // text art, written to standard output
    bool stopped_ = false;
};

} // namespace

std::string play_file(Console& console, const ViewerSettings& settings, const std::string& path, ShownArt& art,
                      const std::vector<std::uint8_t>* held) {
    ByteFile file;
    std::optional<DescriptorSource> on_disk;
    std::optional<MemorySource> in_memory;
    if (held != nullptr) {
        in_memory.emplace(*held);
    } else {
        open_file(console, file, path);
        on_disk.emplace(file.descriptor());
    }
    ArtSource& source = held != nullptr ? static_cast<ArtSource&>(*in_memory) : *on_disk;
    OpenedArt opened = open_art(source, path);
    DisplaySink sink(console, settings, art);
    const PlayResult played = play_art(opened, sink, settings.layout, settings.charset);
    switch (played.kind) {
    case PlayResult::Kind::read_error: console.run_time_error(kDiskReadError);
    case PlayResult::Kind::not_art: return "Not character art: its SAUCE record says it is " + played.why + ".";
    case PlayResult::Kind::not_loaded: return "Not shown: " + played.why + ".";
    case PlayResult::Kind::played: break;
    }
    return {};
}

namespace {

// The notice over the view's bottom row, on the text page (the art set aside,
// the page holding its first 80 columns), until a key.
void no_pictures_notice(Console& console, ShownArt& art) {
    const int x = console.where_x(), y = console.where_y();
    const std::uint8_t attr = console.text_attr();
    console.show_art(nullptr);
    console.set_text_attr(kPauseMarkAttr);
    console.goto_xy(1, y);
    console.write_text(kNoPicturesNotice);
    console.set_text_attr(attr);
    console.goto_xy(x, y);
    console.read_key_press();
    console.show_art(&art.window(), art.layout(), art.charset());
}

} // namespace

// The rows are counted from the first that scrolled off; `first` is the first
// of them the terminal shows. The window's top is `first` while that leaves
// the screen inside the rows; past it the window stays at the bottom and the
// terminal's view moves down the screen, following the cursor, which is put
// on the view's edge in the direction of the move.
std::uint8_t scroll_back(Console& console, ShownArt& art, const DetailsKey& details, bool pictures) {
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
    const bool shows_pictures = console.platform().shows_pictures();
    console.show_picture(pictures && shows_pictures);
    for (;;) {
        if ((key = console.read_key()) != 0) {
            if (Console::up_case(key) == 'P') {
                if (shows_pictures)
                    console.show_picture(!console.picture_asked());
                else
                    no_pictures_notice(console, art);
                continue;
            }
            if (!details || Console::up_case(key) != 'I') break;
            console.show_art(nullptr);
            details();
            console.show_art(&window, art.layout(), art.charset());
            continue;
        }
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
            console.copy_art_to_page();
        }
    }
    console.show_picture(false);
    window.top = ArtWindow::kLive;
    window.left = 1;
    console.copy_art_to_page();
    return key;
}

std::uint8_t display_file(Console& console, const ViewerSettings& settings, const std::string& path, ShownArt& art,
                          std::string* not_shown, const DetailsKey& details, const std::vector<std::uint8_t>* held) {
    console.set_text_mode(settings.view_mode.text_mode);
    console.set_text_attr(kDisplayAttr);
    console.set_cursor_shape(CursorShape::hidden);
    console.set_window(1, 1, kColumns, settings.view_mode.rows());
    console.clear_screen();
    if (const std::string notice = play_file(console, settings, path, art, held); !notice.empty()) {
        // One line on the screen says why; a key goes back.
        if (not_shown != nullptr) *not_shown = notice;
        console.set_cursor_shape(CursorShape::hidden);
        console.goto_xy(1, 1);
        console.write_text(notice.substr(0, kColumns));
        return console.read_key_press();
    }
    // The cursor waits out of the way, near the bottom right of the art; on a
    // terminal shorter than the screen the view follows it, so it stays low.
    console.goto_xy(kColumns, settings.view_mode.rows() - 1);
    return scroll_back(console, art, details, settings.pictures);
}

void show_file(Console& console, const ViewerSettings& settings, const std::string& path, const DetailsKey& details,
               const std::vector<std::uint8_t>* held) {
    console.save_screen();
    {
        ShownArt art(console);
        display_file(console, settings, path, art, nullptr, details, held);
    }
    console.set_text_mode(TextMode::colour_80x25);
    console.set_text_attr(kPanelAttr);
    console.restore_screen();
}

} // namespace vok
