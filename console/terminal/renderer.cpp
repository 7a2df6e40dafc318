// Frame building in steps: the view is set up (cleared after a resize), the
// cells are resolved through the DAC with the colours their glyphs do not show
// left open, lines that moved are scrolled on the terminal, the border is
// painted, and the changed cells are drawn. They are drawn two ways, in screen
// order changing the pen as needed and pen by pen moving the cursor, and the
// shorter goes out: a picture of alternating colours costs a cursor move a
// cell instead of a colour change.
#include "terminal/renderer.h"

#include "art_window.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace vok {
namespace {

// A control sequence built whole before it is written, so what the frame
// weighs it at is what it writes; it never reaches the heap.
class Escape {
public:
    Escape() { put('\x1b').put('['); }
    Escape& put(char c) {
        bytes_[size_++] = c;
        return *this;
    }
    Escape& number(int n) {
        size_ = static_cast<std::size_t>(std::to_chars(bytes_.data() + size_, bytes_.data() + bytes_.size(), n).ptr -
                                         bytes_.data());
        return *this;
    }
    std::size_t size() const { return size_; }
    void append_to(std::string& out) const { out.append(bytes_.data(), size_); }

private:
    std::array<char, 16> bytes_{}; // ESC [ row ; col H with numbers of up to five digits
    std::size_t size_ = 0;
};

// Cursor forward by n columns (a 1 left out).
Escape cursor_forward(int n) {
    Escape e;
    if (n > 1) e.number(n);
    return e.put('C');
}

// The glyph before repeated n times more.
Escape repeat_glyph(int n) { return Escape().number(n).put('b'); }

// Cursor to a 0-based row and column (the first column left out).
Escape cursor_to(int row, int col) {
    Escape e;
    e.number(row + 1);
    if (col > 0) e.put(';').number(col + 1);
    return e.put('H');
}

// Terminals that repeat only what they took as a single byte (tmux ignores a
// repeat after a UTF-8 character) all repeat printable ASCII.
bool repeatable(char32_t c) { return c >= 0x20 && c < 0x7F; }

std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

constexpr ArtCell kBlankCell{};

// Beyond this many pens a frame is drawn in screen order only.
constexpr int kMostPens = 64;

} // namespace

Renderer::Renderer(ColourDepth depth, bool synchronized_output)
    : depth_(depth), pen_(depth), synchronized_(synchronized_output) {}

void Renderer::invalidate() {
    valid_ = false;
    entries_shown_.fill(std::nullopt);
}

void Renderer::set_terminal_palette(const std::array<Rgb8, 16>& before) { terminal_palette_ = before; }

bool Renderer::shows_exact_colour(const Frame& frame) const {
    // At 16 colours an exact colour is shown as its attribute's colour.
    if (frame.art == nullptr || depth_ == ColourDepth::basic16) return false;
    const int rows = std::min(frame.art->rows(), frame.machine.rows());
    for (int row = 0; row < rows; ++row)
        for (const ArtCell& cell : frame.art->row(row))
            if (cell.fg.exact() || cell.bg.exact()) return true;
    return false;
}

void Renderer::choose_drawing(const Frame& frame) {
    // Art once seen in exact colours stays repainted while it is shown, so
    // exact colours scrolling in and out do not redraw the screen each time.
    if (frame.art == nullptr)
        exact_art_ = nullptr;
    else if (frame.art->canvas != exact_art_ && shows_exact_colour(frame))
        exact_art_ = frame.art->canvas;
    const bool exact = frame.art != nullptr && frame.art->canvas == exact_art_;
    const bool by_palette = terminal_palette_.has_value() && palette_allowed_ && !exact;
    if (by_palette == by_palette_) return;
    // The cells are coded the other way now: all of them are drawn again.
    by_palette_ = by_palette;
    pen_ = ColourPen(by_palette ? ColourDepth::basic16 : depth_);
    valid_ = false;
}

namespace {

// One OSC 4 setting every entry whose colour differs from `shown`, as
// index;rgb:rr/gg/bb pairs; empty when none does.
std::string palette_setting(const std::array<Rgb8, 16>& want, const std::array<std::optional<Rgb8>, 16>& shown) {
    constexpr std::string_view hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (shown[i] == want[i]) continue;
        out += out.empty() ? "\x1b]4;" : ";";
        append_number(out, static_cast<unsigned>(i));
        out += ";rgb:";
        for (const std::uint8_t v : {want[i].r, want[i].g, want[i].b}) {
            if (out.back() != ':') out.push_back('/');
            out.push_back(hex[v >> 4]);
            out.push_back(hex[v & 15]);
        }
    }
    if (!out.empty()) out.push_back('\x07');
    return out;
}

} // namespace

void Renderer::set_palette_entries(std::string& out) {
    if (!terminal_palette_) return;
    const std::string setting = palette_setting(entries_want_, entries_shown_);
    if (setting.empty()) return;
    out += setting;
    std::copy(entries_want_.begin(), entries_want_.end(), entries_shown_.begin());
    entries_set_ = true;
}

std::string Renderer::palette_restore() const {
    if (!terminal_palette_ || !entries_set_) return {};
    return palette_setting(*terminal_palette_, {});
}

bool Renderer::looks_like(const Shown& shown, const Shown& want) {
    return shown.glyph == want.glyph && (want.fg == kAnyColour || (shown.fg == want.fg && shown.blink == want.blink)) &&
           (want.bg == kAnyColour || shown.bg == want.bg);
}

void Renderer::start_view(std::string& out, const Frame& frame, TerminalSize size) {
    const bool small = too_small(size);
    const int view_rows = std::clamp(size.rows - (small ? 1 : 0), 0, frame.machine.rows());
    const int view_cols = std::clamp(size.columns, 0, frame.art != nullptr ? frame.art->width() : kColumns);
    if (valid_ && size.columns == size_.columns && size.rows == size_.rows && view_rows == view_rows_ &&
        view_cols == view_cols_)
        return;
    valid_ = true;
    size_ = size;
    view_rows_ = view_rows;
    view_cols_ = view_cols;
    const Shown cleared{U' ', kDefaultColour, kDefaultColour, false};
    shown_.assign(static_cast<std::size_t>(view_rows * view_cols), cleared);
    border_.assign(static_cast<std::size_t>(std::max(size.rows, 0)), kDefaultColour);
    pen_.reset(out);
    out += "\x1b[H\x1b[2J";
    at_row_ = at_col_ = 0;
    cursor_visible_ = cursor_style_ = -1;
    if (small && size.rows > 0) {
        move_to(out, size.rows - 1, 0);
        out += "\x1b[7m";
        out += kTooSmallNotice.substr(0, static_cast<std::size_t>(std::max(size.columns, 0)));
        out += "\x1b[0m";
        at_row_ = at_col_ = -1;
    }
}

void Renderer::follow_cursor(const Machine& machine) {
    if (view_rows_ <= 0 || view_rows_ >= machine.rows()) {
        view_top_ = 1;
        return;
    }
    const int row = machine.cursor.row;
    if (row < view_top_) view_top_ = row;
    if (row > view_top_ + view_rows_ - 1) view_top_ = row - view_rows_ + 1;
    view_top_ = std::clamp(view_top_, 1, machine.rows() - view_rows_ + 1);
}

void Renderer::resolve_cells(const Frame& frame) {
    const Machine& machine = frame.machine;
    const ArtWindow* art = frame.art;
    const std::array<Rgb8, 16> rgb = frame.attribute_colours();
    std::array<ColourCode, 16> colours{};
    if (by_palette_) {
        // Each attribute colour is its own entry, the entry its colour: the
        // cells stay as they are while the colours change.
        for (std::size_t i = 0; i < 16; ++i) {
            colours[i] = kPcAnsiColourSwap[i & 7] | (i & 8);
            entries_want_[colours[i]] = rgb[i];
        }
        colour0_ = colours[0];
    } else {
        for (std::size_t i = 0; i < 16; ++i)
            colours[i] = pen_.code(rgb[i]);
        colour0_ = pen_.code(to_rgb8(machine.dac[Machine::dac_index_of_colour(0)]));
        entries_want_ = kVgaBasicPalette;
    }
    std::array<ColourCode, 16 * 16> contrast;
    contrast.fill(kUnknownColour);
    const bool ice = art != nullptr ? art->canvas->ice_colours : machine.ice_colours;
    const int left = art != nullptr ? art_left(*art) : 1;
    want_.resize(shown_.size());
    for (int row = 0; row < view_rows_; ++row) {
        const std::span<const ArtCell> source =
            art != nullptr ? art->row(view_top_ - 1 + row).subspan(static_cast<std::size_t>(left - 1))
                           : machine.page().row(view_top_ + row);
        Shown* want = want_.data() + static_cast<std::size_t>(row * view_cols_);
        for (int col = 0; col < view_cols_; ++col) {
            const auto at = static_cast<std::size_t>(col);
            const ArtCell& stored = at < source.size() ? source[at] : kBlankCell;
            // The text page shows its attributes alone, and byte 0 as a blank.
            const bool as_stored = art != nullptr || (stored.ch != U'\0' && !stored.fg.exact() && !stored.bg.exact());
            const ArtCell cell =
                as_stored ? stored : ArtCell{stored.ch == U'\0' ? U' ' : stored.ch, stored.attr, {}, {}};
            const CellLook look = look_of(cell, ice);
            ColourCode fg = pen_.layer_code(look.fg, colours[look.fg_index]);
            const ColourCode bg = pen_.layer_code(look.bg, colours[look.bg_index]);
            if (fg == bg && look.fg_index != look.bg_index && !look.fg.exact() && !look.bg.exact()) {
                // Two colours of the art that the terminal's palette shows alike.
                ColourCode& apart = contrast[look.fg_index * 16u + look.bg_index];
                if (apart == kUnknownColour) apart = pen_.code_on(rgb[look.fg_index], rgb[look.bg_index]);
                fg = apart;
            }
            if (!look.shows_fg || fg == bg)
                want[col] = {U' ', kAnyColour, bg, false}; // only the background shows
            else if (!look.shows_bg && !look.blink)
                want[col] = {cell.ch, fg, kAnyColour, false};
            else
                want[col] = {cell.ch, fg, bg, look.blink};
        }
    }
}

bool Renderer::row_matches(int want_row, int shown_row) const {
    const auto* want = want_.data() + static_cast<std::ptrdiff_t>(want_row * view_cols_);
    const auto* shown = shown_.data() + static_cast<std::ptrdiff_t>(shown_row * view_cols_);
    for (int col = 0; col < view_cols_; ++col)
        if (!looks_like(shown[col], want[col])) return false;
    return true;
}

void Renderer::scroll_if_shifted(std::string& out) {
    // A screen that scrolled (a line written at the bottom, a view that follows
    // the cursor) is moved on the terminal by deleting or inserting lines at the
    // top of the view instead of being drawn again.
    constexpr int kLongestShift = 4;
    constexpr int kGain = 3; // rows that must match beyond those already in place
    const int rows = view_rows_;
    if (rows < 2 * kGain) return;
    int in_place = 0;
    for (int r = 0; r < rows; ++r)
        in_place += row_matches(r, r);
    if (rows - in_place < kGain) return;
    int best_shift = 0, best = in_place;
    for (int shift = -kLongestShift; shift <= kLongestShift; ++shift) {
        if (shift == 0 || std::abs(shift) >= rows) continue;
        int matches = 0;
        for (int r = std::max(0, -shift); r < std::min(rows, rows - shift); ++r)
            matches += row_matches(r, r + shift);
        if (matches > best) best = matches, best_shift = shift;
    }
    if (best_shift == 0 || best < in_place + kGain) return;

    pen_.reset(out);
    const bool region = rows < size_.rows;
    if (region) {
        out += "\x1b[1;";
        append_number(out, static_cast<unsigned>(rows));
        out.push_back('r');
    }
    out += "\x1b[H\x1b[";
    append_number(out, static_cast<unsigned>(std::abs(best_shift)));
    out.push_back(best_shift > 0 ? 'M' : 'L');
    if (region) out += "\x1b[r";
    at_row_ = at_col_ = 0;

    // The lines move whole, border included; the ones coming in are blank in default colours.
    const auto width = static_cast<std::ptrdiff_t>(view_cols_);
    const auto lines = static_cast<std::ptrdiff_t>(std::abs(best_shift));
    const Shown blank{U' ', kDefaultColour, kDefaultColour, false};
    const auto border_end = border_.begin() + rows;
    if (best_shift > 0) {
        std::move(shown_.begin() + lines * width, shown_.end(), shown_.begin());
        std::fill(shown_.end() - lines * width, shown_.end(), blank);
        std::move(border_.begin() + lines, border_end, border_.begin());
        std::fill(border_end - lines, border_end, kDefaultColour);
    } else {
        std::move_backward(shown_.begin(), shown_.end() - lines * width, shown_.end());
        std::fill(shown_.begin(), shown_.begin() + lines * width, blank);
        std::move_backward(border_.begin(), border_end - lines, border_end);
        std::fill(border_.begin(), border_.begin() + lines, kDefaultColour);
    }
}

void Renderer::paint_border(std::string& out) {
    // On a terminal too small for the screen the rows around the view hold the notice.
    if (too_small(size_)) return;
    const ColourCode colour = colour0_;
    for (int row = 0; row < size_.rows; ++row) {
        const int from = row < view_rows_ ? view_cols_ : 0;
        auto& shown = border_[static_cast<std::size_t>(row)];
        if (from >= size_.columns || shown == colour) continue;
        move_to(out, row, from);
        pen_.set(out, kAnyColour, colour, false);
        const int width = size_.columns - from;
        if (repeat_ && width > 8) {
            // One space, a repeat that stops short of the last column (as for cells), and the last.
            out += " \x1b[";
            append_number(out, static_cast<unsigned>(width - 2));
            out += "b ";
        } else {
            out.append(static_cast<std::size_t>(width), ' ');
        }
        shown = colour;
        at_col_ = -1; // held in the last column
    }
}

void Renderer::move_to(std::string& out, int row, int col) {
    if (row == at_row_ && col == at_col_) return;
    const Escape absolute = cursor_to(row, col);
    const bool same_row = row == at_row_ && at_col_ >= 0 && col > at_col_;
    const Escape forward = cursor_forward(same_row ? col - at_col_ : col);
    if (same_row && forward.size() <= absolute.size()) {
        forward.append_to(out);
    } else if (at_row_ >= 0 && row == at_row_ + 1 && 2 + (col > 0 ? forward.size() : 0) < absolute.size()) {
        // The row below: it is never the last, so the line feed cannot scroll.
        out += "\r\n";
        if (col > 0) forward.append_to(out);
    } else {
        absolute.append_to(out);
    }
    at_row_ = row;
    at_col_ = col;
}

void Renderer::put_cell(std::string& out, int row, int col) {
    const std::size_t line = static_cast<std::size_t>(row * view_cols_);
    const Shown* want = want_.data() + line;
    Shown* shown = shown_.data() + line;
    // A short gap of cells the pen already draws as they are is cheaper written again than skipped.
    constexpr int kLongestGap = 8;
    if (row == at_row_ && at_col_ >= 0 && col > at_col_ && col - at_col_ <= kLongestGap) {
        std::size_t cost = 0;
        bool rewrite = true;
        for (int k = at_col_; k < col && rewrite; ++k) {
            const Shown& w = want[k];
            rewrite = looks_like(shown[k], w) && pen_.draws(w.fg, w.bg, w.blink);
            cost += utf8_length(w.glyph);
        }
        if (rewrite && cost <= cursor_forward(col - at_col_).size()) {
            for (int k = at_col_; k < col; ++k) {
                append_utf8(out, want[k].glyph);
                shown[k] = {want[k].glyph, pen_.fg(), pen_.bg(), pen_.blink() == 1};
            }
            at_col_ = col;
        }
    }
    move_to(out, row, col);
    const Shown& cell = want[col];
    pen_.set(out, cell.fg, cell.bg, cell.blink);
    append_utf8(out, cell.glyph);
    const Shown drawn{cell.glyph, pen_.fg(), pen_.bg(), pen_.blink() == 1};
    shown[col] = drawn;
    int end = col + 1;
    if (repeat_ && repeatable(cell.glyph)) {
        // The cells after it that are to look the same, up to the last that changed, go as one repeat;
        // never into the terminal's last column, where terminals differ on what a repeat does.
        int last = col;
        for (int k = col + 1; k < std::min(view_cols_, size_.columns - 1) && want[k].glyph == cell.glyph; ++k) {
            if (!pen_.draws(want[k].fg, want[k].bg, want[k].blink)) break;
            if (!looks_like(shown[k], want[k])) last = k;
        }
        const int n = last - col;
        if (const Escape repeat = repeat_glyph(n); n > 0 && repeat.size() < static_cast<std::size_t>(n)) {
            repeat.append_to(out);
            std::fill(shown + col + 1, shown + last + 1, drawn);
            end = last + 1;
        }
    }
    // With autowrap off the cursor stays in the last column.
    at_col_ = end < size_.columns ? end : -1;
}

void Renderer::draw_in_screen_order(std::string& out) {
    for (int row = 0; row < view_rows_; ++row)
        for (int col = 0; col < view_cols_; ++col)
            if (changed(static_cast<std::size_t>(row * view_cols_ + col))) put_cell(out, row, col);
}

bool Renderer::draw_pen_by_pen(std::string& out) {
    std::vector<std::size_t> todo;
    for (std::size_t at = 0; at < want_.size(); ++at)
        if (changed(at)) todo.push_back(at);
    for (int pens = 0; !todo.empty(); ++pens) {
        if (pens > kMostPens) return false;
        const Shown& next = want_[todo.front()];
        pen_.set(out, next.fg, next.bg, next.blink);
        std::size_t kept = 0;
        for (const std::size_t at : todo) {
            const Shown& w = want_[at];
            if (!changed(at)) continue; // drawn by a repeat
            if (pen_.draws(w.fg, w.bg, w.blink))
                put_cell(out, static_cast<int>(at) / view_cols_, static_cast<int>(at) % view_cols_);
            else
                todo[kept++] = at;
        }
        todo.resize(kept);
    }
    return true;
}

void Renderer::draw_changes(std::string& out) {
    const ColourPen pen = pen_;
    const int row = at_row_, col = at_col_;
    scratch_ = shown_;
    std::string screen_order;
    draw_in_screen_order(screen_order);
    if (screen_order.empty()) return;
    shown_.swap(scratch_); // shown_ as before this frame, scratch_ as drawn in screen order
    const ColourPen pen_after = pen_;
    const int row_after = at_row_, col_after = at_col_;
    pen_ = pen;
    at_row_ = row;
    at_col_ = col;
    std::string by_pen;
    if (draw_pen_by_pen(by_pen) && by_pen.size() < screen_order.size()) {
        out += by_pen;
        return;
    }
    shown_.swap(scratch_);
    pen_ = pen_after;
    at_row_ = row_after;
    at_col_ = col_after;
    out += screen_order;
}

void Renderer::put_cursor(std::string& out, const Machine& machine) {
    const int row = machine.cursor.row - view_top_;
    const int col = machine.cursor.col - 1;
    const bool inside = row >= 0 && row < view_rows_ && col >= 0 && col < view_cols_;
    if (inside) {
        last_cursor_row_ = row;
        last_cursor_col_ = col;
    }
    const bool visible = inside && machine.cursor_shape != CursorShape::hidden;
    if (visible) {
        move_to(out, row, col);
        // normal: a low two-line cursor, shown as a steady underline; standard: the terminal's own style.
        const int style = machine.cursor_shape == CursorShape::normal ? 4 : 0;
        if (style != cursor_style_) {
            out += style == 4 ? "\x1b[4 q" : "\x1b[0 q";
            cursor_style_ = style;
        }
    }
    if (static_cast<int>(visible) != cursor_visible_) {
        out += visible ? "\x1b[?25h" : "\x1b[?25l";
        cursor_visible_ = visible;
    }
}

std::string Renderer::frame(const Frame& frame, TerminalSize size) {
    std::string out;
    choose_drawing(frame);
    start_view(out, frame, size);
    follow_cursor(frame.machine);
    resolve_cells(frame);
    set_palette_entries(out);
    scroll_if_shifted(out);
    paint_border(out);
    draw_changes(out);
    put_cursor(out, frame.machine);
    if (out.empty() || !synchronized_) return out;
    return "\x1b[?2026h" + out + "\x1b[?2026l";
}

namespace {
constexpr std::string_view kReleaseModes = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h";
} // namespace

bool Renderer::shows_nothing(int row, ColourCode black) const {
    const Shown* shown = shown_.data() + static_cast<std::ptrdiff_t>(row * view_cols_);
    return std::all_of(shown, shown + view_cols_, [&](const Shown& cell) {
        return cell.glyph == U' ' && (cell.bg == kDefaultColour || cell.bg == colour0_ || cell.bg == black);
    });
}

std::string Renderer::release_below() const {
    std::string out = palette_restore();
    out += kReleaseModes;
    if (size_.rows <= 0) return out; // nothing drawn: the cursor stays where the shell left it
    // Rows outside the view show only the border; a terminal too small for
    // the screen shows its notice on the last row.
    int below = too_small(size_) ? size_.rows : 0;
    const ColourCode black = pen_.code(Rgb8{0, 0, 0});
    for (int row = view_rows_ - 1; row >= 0 && below == 0; --row)
        if (!shows_nothing(row, black)) below = row + 1;
    out += "\x1b[";
    if (below < size_.rows) {
        // The row exists: moving there scrolls nothing.
        append_number(out, static_cast<unsigned>(below + 1));
        out.push_back('H');
    } else {
        append_number(out, static_cast<unsigned>(size_.rows));
        out += "H\r\n";
    }
    return out;
}

std::string Renderer::release() const {
    std::string out = palette_restore();
    out += kReleaseModes;
    out += "\x1b[";
    append_number(out, static_cast<unsigned>(last_cursor_row_ + 1));
    out.push_back(';');
    append_number(out, static_cast<unsigned>(last_cursor_col_ + 1));
    out.push_back('H');
    // The shell's prompt starts at the cursor; one left inside a line moves to the next.
    if (last_cursor_col_ > 0) out += "\r\n";
    return out;
}

} // namespace vok
