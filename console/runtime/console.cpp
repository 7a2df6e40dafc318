// Console operations over the emulated machine: window arithmetic, the
// per-character write rules, BIOS key reads and DOS-style line input.
#include "console.h"

#include "bios_keys.h"
#include "cp437.h"
#include "program_exit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace vok {

// Members are built in the header's order, so the page and the bell exist before the driver
// receives them. The row count is set before the window, whose bottom edge is read from it.
Console::Console(Platform& platform) : platform_(platform), bell_(platform), ansi_(machine_.page(), &bell_) {
    machine_.set_rows(platform_.startup_rows());
    window_ = {1, 1, kColumns, machine_.rows()};
    start_attr_ = static_cast<std::uint8_t>(platform_.startup_attr() & 0x7F);
    text_attr_ = start_attr_;
}

// An invalid rectangle is ignored whole, leaving window and cursor as they were. A valid one homes
// the cursor, so the cursor does not stay behind outside the new window.
void Console::set_window(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || x1 > x2 || x2 > kColumns || y1 < 1 || y1 > y2 || y2 > machine_.rows()) return;
    window_ = {x1, y1, x2, y2};
    machine_.cursor = {x1, y1};
}

// With a window from column 11, row 5 to column 40, row 10, x may be 1 to 30 and y 1 to 6; (1, 1)
// lands on absolute (11, 5).
void Console::goto_xy(int x, int y) {
    if (x < 1 || y < 1 || x > window_.right - window_.left + 1 || y > window_.bottom - window_.top + 1) return;
    machine_.cursor = {window_.left + x - 1, window_.top + y - 1};
}

int Console::where_x() const { return machine_.cursor.col - window_.left + 1; }
int Console::where_y() const { return machine_.cursor.row - window_.top + 1; }

// Takes absolute, inclusive columns and blanks them in the current attribute, so clearing and
// scrolling spread the background colour now set.
void Console::fill_row(int row, int from, int to) {
    for (int col = from; col <= to; ++col)
        machine_.put(col, row, {' ', text_attr_});
}

void Console::clear_screen() {
    for (int row = window_.top; row <= window_.bottom; ++row)
        fill_row(row, window_.left, window_.right);
    machine_.cursor = {window_.left, window_.top};
}

void Console::clear_to_eol() { fill_row(machine_.cursor.row, machine_.cursor.col, window_.right); }

// Rows are copied from the bottom up so that each is read before it is overwritten; the other
// direction would repeat the cursor's row all the way down. On the window's last row nothing is
// copied and the row is just blanked.
void Console::insert_line() {
    for (int row = window_.bottom; row > machine_.cursor.row; --row)
        for (int col = window_.left; col <= window_.right; ++col)
            machine_.put(col, row, machine_.cell(col, row - 1));
    fill_row(machine_.cursor.row, window_.left, window_.right);
}

// The mirror of insert_line: here the copy must run downwards, as each row takes the one below it.
void Console::delete_line() {
    for (int row = machine_.cursor.row; row < window_.bottom; ++row)
        for (int col = window_.left; col <= window_.right; ++col)
            machine_.put(col, row, machine_.cell(col, row + 1));
    fill_row(window_.bottom, window_.left, window_.right);
}

void Console::scroll_up(int top, int bottom) {
    for (int row = top; row < bottom; ++row)
        for (int col = window_.left; col <= window_.right; ++col)
            machine_.put(col, row, machine_.cell(col, row + 1));
    fill_row(bottom, window_.left, window_.right);
}

// Colours 16 and up select blink with the colour mod 16; the argument is a byte.
void Console::set_text_color(int c) {
    // The cut to a byte comes before the blink test: 20 gives colour 4 with blink, so attribute
    // 0x17 becomes 0x94, while 270 wraps to 14 and does not blink.
    const auto colour = static_cast<std::uint8_t>(c);
    const std::uint8_t blink = colour >= 16 ? 0x80 : 0x00;
    text_attr_ = static_cast<std::uint8_t>((text_attr_ & 0x70) | (colour & 15) | blink);
}

void Console::set_text_background(int c) {
    // Mask 0x8F keeps blink and foreground, and only the low three bits of the colour count: 3
    // turns 0x94 into 0xB4, and 11 does the same.
    text_attr_ = static_cast<std::uint8_t>((text_attr_ & 0x8F) | ((c & 7) << 4));
}

void Console::set_text_attr(std::uint8_t a) { text_attr_ = a; }

void Console::set_text_mode(TextMode mode) {
    // The row count changes first, since the clearing loop and the new window both read it. The
    // cells are cleared to 0x07, whereas later writing uses the start-up attribute.
    machine_.set_rows(rows_of(mode));
    for (int row = 1; row <= machine_.rows(); ++row)
        for (int col = 1; col <= kColumns; ++col)
            machine_.put(col, row, {' ', 0x07});
    window_ = {1, 1, kColumns, machine_.rows()};
    machine_.cursor = {1, 1};
    machine_.cursor_shape = CursorShape::standard;
    machine_.ice_colours = false;
    text_attr_ = start_attr_;
    ansi_.reset();
}

void Console::set_cursor_shape(CursorShape shape) { machine_.cursor_shape = shape; }

void Console::show_image(ScreenImage image) {
    // Byte for byte up to the end of the visible page: an odd length leaves the
    // last cell's attribute as it was.
    const std::size_t n = std::min(image.bytes.size(), static_cast<std::size_t>(machine_.rows()) * kColumns * 2);
    for (std::size_t i = 0; i < n; ++i)
        machine_.set_byte(i, image.bytes[i]);
}

// Holds a single copy of the first 25 rows, cells only: a second save replaces the first, and the
// cursor, window and current attribute are not part of it.
void Console::save_screen() {
    for (int row = 1; row <= kSavedRows; ++row)
        std::ranges::copy(machine_.page().row(row), save_buffer_.begin() + (row - 1) * kColumns);
}

void Console::restore_screen() {
    for (int row = 1; row <= kSavedRows; ++row)
        std::copy_n(save_buffer_.begin() + (row - 1) * kColumns, kColumns, machine_.page().row(row).begin());
}

void Console::Bell::bell() {
    const std::uint64_t now = platform.now_ms();
    // A suppressed bell does not push the limit on, so bells at 1000, 1100 and 1250 ms ring at
    // 1000 and 1250.
    if (now < next_ms) return;
    next_ms = now + kBellGapMs;
    platform.bell();
}

void Console::show_art(ArtWindow* window, AnsiLayout layout, Charset charset) {
    // Only the pointer is kept, and the driver draws on the window's canvas, so both must outlive
    // the showing, until another call replaces them. With nullptr the layout and charset arguments
    // are ignored.
    art_ = window;
    ansi_.set_canvas(window != nullptr ? *window->canvas : machine_.page());
    ansi_.set_rules(window != nullptr ? AnsiRules{true, layout} : AnsiRules{});
    ansi_.set_charset(window != nullptr ? charset : Charset::cp437);
    if (window != nullptr) copy_art_to_page();
}

void Console::copy_art_to_page() {
    if (art_ == nullptr) return;
    const ArtCanvas& canvas = *art_->canvas;
    // Page rows below the end of a shorter canvas keep their old cells.
    const int rows = std::min(canvas.rows(), machine_.rows());
    for (int r = 0; r < rows; ++r) {
        const std::span<const ArtCell> row = art_->row(r);
        for (int col = 1; col <= kColumns; ++col) {
            // Turns the 1-based left edge and column into an index: left 41 and column 80 give
            // 119. Past the end of the row a default cell is used instead.
            const auto at = static_cast<std::size_t>(art_->left - 1 + col - 1);
            const ArtCell cell = at < row.size() ? row[at] : ArtCell{};
            machine_.put(col, r + 1, {cp437_byte(cell.ch), cell.attr});
        }
    }
    machine_.ice_colours = canvas.ice_colours;
}

// Onto the art shown, or onto the text page itself, the machine's cursor and
// iCE mode the driver's while it draws.
void Console::feed_display(std::span<const std::uint8_t> bytes) {
    if (art_ != nullptr) {
        ansi_.feed(bytes);
        copy_art_to_page();
        return;
    }
    ArtCanvas& page = machine_.page();
    // Text writes move the machine's cursor and the driver moves the page's, so the position is
    // handed over before feeding and taken back after; otherwise the two kinds of output would
    // overwrite each other.
    page.cursor = {machine_.cursor.col, machine_.cursor.row};
    page.ice_colours = machine_.ice_colours;
    ansi_.feed(bytes);
    machine_.cursor = {page.cursor.col, page.cursor.row};
    machine_.ice_colours = page.ice_colours;
}

Rgb6 Console::dac_read(std::uint8_t index) const { return machine_.dac[index]; }

void Console::dac_write(std::uint8_t index, Rgb6 value) {
    machine_.dac[index] = value;
    platform_.dac_written(index, value);
}

// Keeps the column; returning to the left edge is left to character 13. At the bottom only the
// window's rows scroll.
void Console::line_feed() {
    if (machine_.cursor.row < window_.bottom)
        ++machine_.cursor.row;
    else
        scroll_up(window_.top, window_.bottom);
}

// Does not check for Ctrl-Break itself: the public writers do so after their whole text, and
// poll_break prints its ^C through here.
void Console::put_char(std::uint8_t c) {
    auto& cur = machine_.cursor;
    switch (c) {
    case 7: bell_.bell(); break;
    case 8:
        if (cur.col > window_.left) --cur.col;
        break;
    case 10: line_feed(); break;
    case 13: cur.col = window_.left; break;
    default:
        machine_.put(cur.col, cur.row, {c, text_attr_});
        // The wrap happens at once, not at the next character, so filling the window's bottom
        // right cell scrolls it.
        if (++cur.col > window_.right) {
            cur.col = window_.left;
            line_feed();
        }
    }
}

void Console::write_char(std::uint8_t c) {
    put_char(c);
    poll_break();
}

void Console::write_text(std::string_view text) {
    for (char c : text)
        put_char(static_cast<std::uint8_t>(c));
    poll_break();
}

void Console::write_line(std::string_view text) {
    for (char c : text)
        put_char(static_cast<std::uint8_t>(c));
    put_char(13);
    put_char(10);
    poll_break();
}

// An extended key takes two calls: F1 gives 0 and then, from key_pending_, 59. Keys set aside by
// take_typed come before new ones from the platform, which keeps the typing order.
std::uint8_t Console::read_key() {
    if (key_pending_ != 0) {
        const std::uint8_t scan = key_pending_;
        key_pending_ = 0;
        poll_break();
        return scan;
    }
    platform_.present(frame());
    for (;;) {
        std::optional<BiosKey> key;
        if (!typed_.empty()) {
            key = typed_.front();
            typed_.pop_front();
        } else {
            key = platform_.next_key(-1);
        }
        poll_break();
        if (!key) continue;
        if (key->ascii == 0) {
            // Returning 0 with no scan code pending would make the caller's second call take the
            // next key as a scan code.
            if (key->scan == 0) continue; // nothing to deliver
            key_pending_ = key->scan;
        }
        return key->ascii;
    }
}

bool Console::take_typed(std::uint8_t ascii) {
    // Empties the platform's queue into typed_ without waiting; the search then removes just the
    // first match.
    while (const std::optional<BiosKey> key = platform_.next_key(0))
        typed_.push_back(*key);
    poll_break();
    const auto it = std::find_if(typed_.begin(), typed_.end(), [ascii](BiosKey k) { return k.ascii == ascii; });
    if (it == typed_.end()) return false;
    typed_.erase(it);
    return true;
}

Text Console::read_line(std::size_t max_length) {
    constexpr std::size_t kLimit = 126;
    // The line is edited at up to 126 characters whatever max_length is; the limit only cuts the
    // returned copy. With a limit of 8, a 20-character line returns 8 but can be recalled in full.
    Text line;
    auto echo = [this](std::uint8_t c) { put_char(c); };
    auto rub_out = [&] {
        line.pop_back();
        echo(bios::kBackspace);
        echo(' ');
        echo(bios::kBackspace);
    };
    for (;;) {
        const std::uint8_t k = read_key();
        if (k == 0) {
            // Left pending, the scan code would come back as a typed character: Left, 75, would
            // enter a K.
            key_pending_ = 0; // cursor and function keys do nothing here
            continue;
        }
        if (k >= 32) {
            if (line.size() < kLimit) {
                line.push_back(static_cast<char>(k));
                echo(k);
                poll_break();
            }
        } else if (k == bios::kBackspace || k == bios::kCtrlS) {
            if (!line.empty()) rub_out();
        } else if (k == bios::kEsc || k == bios::kCtrlA) {
            while (!line.empty())
                rub_out();
        } else if (k == bios::kCtrlD || k == bios::kCtrlF) {
            // Recalls the previous line from the current length on: after HELLO, with AB typed,
            // Ctrl-D adds L and Ctrl-F adds LLO.
            do {
                if (previous_line_.size() <= line.size()) break;
                const char c = previous_line_[line.size()];
                line.push_back(c);
                echo(static_cast<std::uint8_t>(c));
            } while (k == bios::kCtrlF);
        } else if (k == bios::kEnter) {
            echo(13);
            echo(10);
            poll_break();
            break;
        }
    }
    previous_line_ = line;
    return Text(line.view().substr(0, max_length));
}

std::uint8_t Console::up_case(std::uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c; }

void Console::sound(std::uint16_t hz) {
    // The divisor must fit 16 bits: 1193181 / 18 is 66287, too large, while 19 gives 62799. A
    // lower pitch returns early and leaves a sounding tone unchanged.
    if (hz <= 18) return;
    platform_.tone_on(static_cast<std::uint16_t>(1193181u / hz));
}

void Console::no_sound() { platform_.tone_off(); }

void Console::delay_ms(std::uint16_t ms) {
    if (ms == 0) return;
    platform_.present(frame());
    platform_.sleep_ms(ms);
}

void Console::delay_until(std::uint64_t due_ms) {
    platform_.present(frame());
    // The clock is read after presenting, so the time spent on the display counts towards the
    // wait. The test also keeps the unsigned difference from wrapping.
    if (const std::uint64_t now = platform_.now_ms(); now < due_ms)
        platform_.sleep_ms(static_cast<std::uint32_t>(std::min<std::uint64_t>(due_ms - now, UINT32_MAX)));
}

int Console::write_stdout(std::span<const std::uint8_t> bytes) {
    int err = 0;
    if (platform_.stdout_is_display())
        feed_display(bytes);
    else
        err = platform_.write_stdout(bytes);
    // A break seen while writing standard output ends the program without the ^C line.
    if (platform_.take_break()) {
        platform_.drop_keys();
        typed_.clear();
        end_program(255, true);
    }
    return err;
}

void Console::end_program(int exit_code, bool prompt_below) { end(ProgramExit{exit_code, prompt_below, {}, 0}); }

void Console::end(ProgramExit exit) {
    platform_.present(frame());
    throw exit;
}

void Console::run_time_error(int code, SourcePlace where) { run_time_error(code, {}, 0, where); }

void Console::run_time_error(int code, std::string_view file, int cause, SourcePlace where) {
    // The place is a hash of the source file and the line that found the failure.
    std::uint32_t segment = 0;
    // The unsigned hash wraps harmlessly, and only its low 16 bits are printed.
    for (const char* p = where.file_name(); *p != '\0'; ++p)
        segment = segment * 31 + static_cast<unsigned char>(*p);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", code & 0xFFFF,
                                static_cast<unsigned>(segment & 0xFFFF), static_cast<unsigned>(where.line() & 0xFFFF));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(line);
    // Writes directly rather than through write_stdout, whose break check could end the program
    // with 255 in place of this error.
    if (platform_.stdout_is_display())
        feed_display({bytes, static_cast<std::size_t>(n)});
    else
        platform_.write_stdout({bytes, static_cast<std::size_t>(n)});
    end(ProgramExit{code, true, std::string(file), cause});
}

// Does not return when a break is pending: end_program throws, so callers go no further. The
// pending scan code is dropped along with the queued keys.
void Console::poll_break() {
    if (!platform_.take_break()) return;
    platform_.drop_keys();
    typed_.clear();
    key_pending_ = 0;
    for (std::uint8_t c : {'^', 'C', '\r', '\n'})
        put_char(c);
    end_program(255, true);
}

} // namespace vok
