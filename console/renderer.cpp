// Frame building: colours resolved once per frame for the 16 foregrounds and
// 8 backgrounds, then every cell of the view compared with what the terminal
// shows; changed cells are written with the fewest moves and colour changes.
#include "renderer.h"

#include "cp437.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace vok {
namespace {

// Keeps a model of what the terminal shows (the cells in shown_, the cursor position, style and
// visibility, the pen's colours) and returns the escape sequences that bring it in line with a
// Machine. frame() starts the model afresh when the layout changes, moves the view after the
// cursor, fills want_, lets whole rows scroll, then writes the cells that differ and places the
// cursor last. The model is updated while the text is built, so each frame must reach the terminal
// whole and in order. The two release functions build the closing text and leave the model alone.
void append_number(std::string& out, unsigned v) {
    char buf[12];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

} // namespace

Renderer::Renderer(ColourDepth depth, bool synchronized_output) : pen_(depth), synchronized_(synchronized_output) {}

// view_top_ is the 1-based screen row at the top of the view, and it moves only as far as needed
// to show the cursor. With 23 view rows of 25, a cursor on row 25 gives 25 - 23 + 1 = 3, and the
// view stays there until the cursor goes above row 3.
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

// Rows and columns are 0-based here and 1-based in the sequences; a position of -1 means unknown
// and leads to an absolute move. From column 5 to 8 in one row it sends a forward move of 3; a
// count of 1 and a first column are left out, being the defaults.
void Renderer::move_to(std::string& out, int row, int col) {
    if (row == at_row_ && col == at_col_) return;
    if (row == at_row_ && col > at_col_ && at_col_ >= 0) {
        out += "\x1b[";
        if (col - at_col_ > 1) append_number(out, static_cast<unsigned>(col - at_col_));
        out.push_back('C');
    } else {
        out += "\x1b[";
        append_number(out, static_cast<unsigned>(row + 1));
        if (col > 0) {
            out.push_back(';');
            append_number(out, static_cast<unsigned>(col + 1));
        }
        out.push_back('H');
    }
    at_row_ = row;
    at_col_ = col;
}

void Renderer::set_colours(std::string& out, const Shown& cell) { pen_.set(out, cell.fg, cell.bg, cell.blink); }

void Renderer::put_cursor(std::string& out, const Machine& machine) {
    const int row = machine.cursor.row - view_top_;
    const int col = machine.cursor.col - 1;
    const bool inside = row >= 0 && row < view_rows_ && col >= 0 && col < view_cols_;
    // Kept even while the cursor is hidden, because release() puts the prompt at this place.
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
    // cursor_visible_ is -1 after a full redraw, which equals neither state, so the sequence is
    // then sent in either case.
    if (static_cast<int>(visible) != cursor_visible_) {
        out += visible ? "\x1b[?25h" : "\x1b[?25l";
        cursor_visible_ = visible;
    }
}

// Compares a row of the new picture with any row of the old one; both arrays are view_cols_ cells
// wide.
bool Renderer::row_matches(int want_row, int shown_row) const {
    const auto* want = want_.data() + static_cast<std::ptrdiff_t>(want_row * view_cols_);
    const auto* shown = shown_.data() + static_cast<std::ptrdiff_t>(shown_row * view_cols_);
    return std::equal(want, want + view_cols_, shown);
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
    // With fewer than three rows out of place no shift could win enough, so the search is spared.
    if (rows - in_place < kGain) return;
    int best_shift = 0, best = in_place;
    // A positive shift means the content moved up: new row r equals old row r + shift. For shift 1
    // and 25 rows, r runs from 0 to 23; for -2, from 2 to 24.
    for (int shift = -kLongestShift; shift <= kLongestShift; ++shift) {
        if (shift == 0 || std::abs(shift) >= rows) continue;
        int matches = 0;
        for (int r = std::max(0, -shift); r < std::min(rows, rows - shift); ++r)
            matches += row_matches(r, r + shift);
        if (matches > best) best = matches, best_shift = shift;
    }
    if (best_shift == 0 || best < in_place + kGain) return;

    // Terminals may fill the lines they open with the current background, so the colours go back
    // to default first.
    pen_.reset(out);
    // When the view is shorter than the terminal, a scroll region keeps the lines below it, such
    // as the notice, from moving.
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
    // The cursor is at the top left either way: it was sent there, and resetting the region also
    // homes it.
    at_row_ = at_col_ = 0;

    const auto width = static_cast<std::ptrdiff_t>(view_cols_);
    const auto shift = static_cast<std::ptrdiff_t>(std::abs(best_shift)) * width;
    const Shown blank{U' ', kUnknownColour, kUnknownColour, false}; // blank in default colours: redrawn below
    // shown_ gets the same move as the terminal, or the comparison that follows would skip cells
    // that are now wrong. The ranges overlap, so moving down has to copy from the end.
    if (best_shift > 0) {
        std::move(shown_.begin() + shift, shown_.end(), shown_.begin());
        std::fill(shown_.end() - shift, shown_.end(), blank);
    } else {
        std::move_backward(shown_.begin(), shown_.end() - shift, shown_.end());
        std::fill(shown_.begin(), shown_.begin() + shift, blank);
    }
}

std::string Renderer::frame(const Machine& machine, TerminalSize size) {
    std::string out;
    // A terminal that is too small gives up its last row to the notice: 80x24 leaves 23 rows of
    // view, with the notice in the 24th.
    const bool too_small = size.columns < kColumns || size.rows < 25;
    const int view_rows = std::clamp(size.rows - (too_small ? 1 : 0), 0, machine.rows());
    const int view_cols = std::clamp(size.columns, 0, kColumns);

    // A switch of the machine's row count gets here too when it changes view_rows.
    if (!valid_ || size.columns != size_.columns || size.rows != size_.rows || view_rows != view_rows_) {
        valid_ = true;
        size_ = size;
        view_rows_ = view_rows;
        view_cols_ = view_cols;
        shown_.assign(static_cast<std::size_t>(view_rows * view_cols), Shown{0, kUnknownColour, kUnknownColour, false});
        // The reset comes before the erase, which may paint with the current background.
        pen_.reset(out);
        out += "\x1b[H\x1b[2J";
        at_row_ = at_col_ = 0;
        cursor_visible_ = cursor_style_ = -1;
        if (too_small && size.rows > 0) {
            move_to(out, size.rows - 1, 0);
            out += "\x1b[7m";
            out += kTooSmallNotice.substr(0, static_cast<std::size_t>(std::max(size.columns, 0)));
            out += "\x1b[0m";
            // The notice may end in the last column, so the position counts as unknown. Its
            // closing reset matches the state the pen was just put in.
            at_row_ = at_col_ = -1;
        }
    }
    // Needs the view size set above, and must settle view_top_ before the cells are read.
    follow_cursor(machine);

    std::array<std::uint32_t, 16> fg{};
    for (int i = 0; i < 16; ++i)
        fg[static_cast<std::size_t>(i)] = pen_.code(machine.dac[Machine::dac_index_of_colour(i)]);
    // With blink off, bit 7 selects the bright half of the colours for the background.
    const std::uint8_t bg_bits = machine.bright_backgrounds ? 0xF0 : 0x70;
    const std::uint8_t blink_bit = machine.bright_backgrounds ? 0x00 : 0x80;

    const std::uint8_t* memory = machine.memory();
    want_.resize(shown_.size());
    for (int row = 0; row < view_rows_; ++row) {
        const std::uint8_t* source = memory + static_cast<std::size_t>((view_top_ - 1 + row) * kColumns * 2);
        Shown* want = want_.data() + static_cast<std::size_t>(row * view_cols_);
        for (int col = 0; col < view_cols_; ++col) {
            const std::uint8_t ch = source[col * 2], attr = source[col * 2 + 1];
            // Attribute 0x9E is foreground 14 with background 1 and blink, or with background 9
            // and no blink when bright backgrounds are on.
            want[col] = {cp437_to_unicode(ch), fg[static_cast<std::size_t>(attr_foreground(attr))],
                         fg[static_cast<std::size_t>((attr & bg_bits) >> 4)], (attr & blink_bit) != 0};
        }
    }
    // Runs between filling want_ and comparing, so that only the cells a scroll leaves wrong are
    // drawn.
    scroll_if_shifted(out);

    for (int row = 0; row < view_rows_; ++row) {
        const Shown* want = want_.data() + static_cast<std::size_t>(row * view_cols_);
        Shown* shown = shown_.data() + static_cast<std::size_t>(row * view_cols_);
        for (int col = 0; col < view_cols_; ++col) {
            const Shown& cell = want[col];
            if (cell == shown[col]) continue;
            // A short run of unchanged cells in the current colours is cheaper rewritten than skipped.
            if (row == at_row_ && col > at_col_ && col - at_col_ <= 3 && at_col_ >= 0) {
                // A forward move costs three or four bytes, so up to three cells are sent again
                // instead. That works only if the pen already has the colours of each; glyph 0
                // marks a cell whose content is unknown.
                bool rewrite = true;
                for (int k = at_col_; k < col && rewrite; ++k)
                    rewrite = pen_.draws(shown[k].fg, shown[k].bg, shown[k].blink) && shown[k].glyph != 0;
                if (rewrite) {
                    for (int k = at_col_; k < col; ++k)
                        append_utf8(out, shown[k].glyph);
                    at_col_ = col;
                }
            }
            move_to(out, row, col);
            set_colours(out, cell);
            append_utf8(out, cell.glyph);
            shown[col] = cell;
            // With autowrap off the cursor stays in the last column.
            at_col_ = col + 1 < size_.columns ? col + 1 : -1;
            // With the row unknown too, move_to cannot take its shortcuts and sends an absolute
            // move.
            if (at_col_ < 0) at_row_ = -1;
        }
    }
    put_cursor(out, machine);

    // An unchanged frame stays empty, without the pair of sequences that has the terminal show the
    // whole update at once.
    if (out.empty() || !synchronized_) return out;
    return "\x1b[?2026h" + out + "\x1b[?2026l";
}

namespace {
// Default colours and cursor style, cursor shown, autowrap on again.
constexpr std::string_view kReleaseModes = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h";
} // namespace

// Goes to the last row of the view and then one line on, which scrolls the terminal if the view
// reaches its bottom. The lower bound of 1 serves when there are no view rows.
std::string Renderer::release_below() const {
    std::string out(kReleaseModes);
    out += "\x1b[";
    append_number(out, static_cast<unsigned>(std::max(view_rows_, 1)));
    out += "H\r\n";
    return out;
}

// Uses the last cursor place inside the view: row 4, column 0 becomes position 5;1 and the prompt
// starts right there.
std::string Renderer::release() const {
    std::string out(kReleaseModes);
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
