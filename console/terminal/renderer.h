// The picture of the emulated display on a real terminal: turns a frame
// into the bytes that bring the terminal up to date, drawing only the cells
// that look different since the last frame. Colours go through the emulated
// DAC, so a palette write repaints the cells that use it; a colour a glyph does
// not show (the foreground of a space, the background of a full block) is
// neither compared nor sent. The terminal outside the emulated screen is its
// border, shown in colour 0 from the first frame to the last. While the
// frame carries an art window (a file shown), that window is drawn in place
// of the cells: its exact colours as the depth takes them, and as many of its
// columns as the terminal has.
// On a terminal whose palette can be set (it answered for its 16 colours) a
// frame whose every cell shows one of the 16 attribute colours is drawn in
// palette indexes instead, and the colours go out as the 16 entries (OSC 4):
// a fade then sends the entries that changed and not one cell. A frame with
// exact colours at 256 or 24-bit is drawn in its colours outright, with the entries at the
// VGA values; the palette the terminal had goes back with the release bytes.
// Pure: no terminal is touched here; the platform writes what comes out.
#pragma once

#include "colour_pen.h"
#include "machine/machine.h"
#include "platform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

class Renderer {
public:
    explicit Renderer(ColourDepth depth, bool synchronized_output = true);

    // Bytes that set the terminal up for drawing (autowrap off, so the
    // bottom-right cell never scrolls).
    static std::string_view acquire() { return "\x1b[?7l"; }
    // The bytes that bring a terminal of `size` up to date with the frame;
    // empty when nothing visible changed.
    std::string frame(const Frame& frame, TerminalSize size);
    // Forgets what the terminal shows: the next frame clears it and draws all,
    // palette entries too.
    void invalidate();
    // Bytes that hand the terminal back: default colours, the cursor shown in
    // its default style where the program left it, autowrap on; a cursor left
    // inside a line goes to the start of the next one, for the shell's prompt.
    std::string release() const;
    // The same for an end where the last line the program wrote is not the
    // place for the prompt (a signal, a Ctrl-Break or a run-time error line):
    // the cursor goes to the start of the row below the last one that shows
    // anything, so the prompt never lands inside the picture; only when that
    // is the terminal's last row does a line feed scroll the picture up.
    std::string release_below() const;

    ColourDepth depth() const { return depth_; }
    void set_synchronized(bool on) { synchronized_ = on; }
    // Whether the terminal repeats the last character (REP, terminfo's `rep`):
    // a run of equal cells of a printable ASCII glyph then goes as one
    // character and a count (a terminal inside tmux repeats nothing else).
    void set_repeat(bool on) { repeat_ = on; }
    // The terminal sets its palette entries when told (OSC 4), and these are
    // the colours it showed before (ANSI order): frames of attribute colours
    // go out in palette indexes, and the release bytes set the entries back.
    void set_terminal_palette(const std::array<Rgb8, 16>& before);
    // Whether frames may go through the terminal's palette (they may until
    // told otherwise): the last picture is drawn in its colours before the
    // end, so it keeps them once the palette is given back.
    void allow_palette_drawing(bool allow) { palette_allowed_ = allow; }
    // Whether the last frame was drawn in palette indexes.
    bool drawing_by_palette() const { return by_palette_; }
    // The machine row shown on the terminal's first row: on a terminal shorter
    // than the text mode the view follows the cursor.
    int view_top() const { return view_top_; }
    int view_rows() const { return view_rows_; }
    int view_cols() const { return view_cols_; }
    // The art's column shown on the terminal's first column: a terminal wider
    // than the text page shows as much as fits from the window's left column,
    // or the art's right end.
    int art_left(const ArtWindow& art) const {
        return std::clamp(art.left, 1, std::max(1, art.width() - view_cols_ + 1));
    }

    // What the notice row says on a terminal smaller than 80x24.
    static constexpr std::string_view kTooSmallNotice = " Terminal too small: this program needs 80x24 ";

private:
    // What a terminal cell shows, or is to show: a colour the glyph does not
    // show is kAnyColour in a wanted cell (and blink with the foreground).
    struct Shown {
        char32_t glyph = 0;
        ColourCode fg = kUnknownColour, bg = kUnknownColour;
        bool blink = false;
    };
    // True when a cell showing `shown` looks like `want`.
    static bool looks_like(const Shown& shown, const Shown& want);

    // True when the frame shows a colour the 16 palette entries do not carry.
    bool shows_exact_colour(const Frame& frame) const;
    void choose_drawing(const Frame& frame);
    void set_palette_entries(std::string& out);
    // The bytes that set the terminal's entries back to what they were; empty when none was set.
    std::string palette_restore() const;
    void start_view(std::string& out, const Frame& frame, TerminalSize size);
    void follow_cursor(const Machine& machine);
    void resolve_cells(const Frame& frame);
    void scroll_if_shifted(std::string& out);
    void paint_border(std::string& out);
    void draw_changes(std::string& out);
    void draw_in_screen_order(std::string& out);
    bool draw_pen_by_pen(std::string& out);
    void put_cell(std::string& out, int row, int col);
    void move_to(std::string& out, int row, int col);
    void put_cursor(std::string& out, const Machine& machine);
    bool row_matches(int want_row, int shown_row) const;
    // True when view row `row` shows only blanks on black (`black`, its code)
    // or colour 0, as the terminal shows it.
    bool shows_nothing(int row, ColourCode black) const;
    bool changed(std::size_t at) const { return !looks_like(shown_[at], want_[at]); }

    ColourDepth depth_;
    ColourPen pen_; // at depth_, or at 16 colours while drawing in palette indexes
    std::optional<std::array<Rgb8, 16>> terminal_palette_; // as the terminal had it, when it can be set
    bool palette_allowed_ = true;
    bool by_palette_ = false;
    const ArtCanvas* exact_art_ = nullptr; // the art shown in exact colours, repainted until a frame without art
    std::array<Rgb8, 16> entries_want_{};  // what this frame sets the entries to, ANSI order
    std::array<std::optional<Rgb8>, 16> entries_shown_; // what the terminal's entries show; nullopt: not known
    bool entries_set_ = false;                          // an entry was set since the start or a restore
    bool synchronized_;
    bool repeat_ = false;
    bool valid_ = false;
    TerminalSize size_{0, 0};
    int view_rows_ = 0, view_cols_ = 0, view_top_ = 1;
    std::vector<Shown> shown_;   // what each terminal cell of the view shows, row-major
    std::vector<Shown> want_;    // what it is to show after this frame
    std::vector<Shown> scratch_; // the other of the two drawings draw_changes weighs
    // The colour each terminal row shows outside the view (kDefaultColour after a clear).
    std::vector<ColourCode> border_;
    // The code of colour 0 in the last frame: the border's, the screen's blank.
    ColourCode colour0_ = kDefaultColour;

    // Where the terminal's cursor is, 0-based; -1 when not known.
    int at_row_ = -1, at_col_ = -1;
    int cursor_visible_ = -1;
    int cursor_style_ = -1;
    // Where the program's cursor was last shown, 0-based terminal row and column.
    int last_cursor_row_ = 0, last_cursor_col_ = 0;
};

} // namespace vok
