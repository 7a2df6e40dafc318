// The ANSI driver behind standard output: interprets the bytes a program
// writes there onto an art canvas at the canvas's cursor, as the DOS console
// driver did on the text page, with its own attribute, saved cursor and wrap
// mode; the canvas may be any width, and a 256-colour or 24-bit colour is
// kept exact beside its nearest VGA colour in the attribute. Rows that scroll
// off the top go to the canvas's sink. Bytes arrive from files of any origin,
// so the parser is a fixed state table with a bounded parameter list: every
// byte is consumed in constant space, and a sequence it does not support
// leaves no trace on the canvas.
#pragma once

#include "art_canvas.h"
#include "csi_params.h"

#include <array>
#include <cstdint>
#include <span>

namespace vok {

// What the driver hands to the world besides the canvas: the bell, which is
// not heard unless a sink says otherwise.
class AnsiSink {
public:
    virtual ~AnsiSink() = default;
    virtual void bell() {}
};

class AnsiDriver {
public:
    explicit AnsiDriver(ArtCanvas& canvas, AnsiSink* sink = nullptr) : canvas_(&canvas), sink_(sink) {}
    AnsiDriver(const AnsiDriver&) = delete;
    AnsiDriver& operator=(const AnsiDriver&) = delete;

    // From now on the driver draws on `canvas` (its state goes on as it is).
    void set_canvas(ArtCanvas& canvas) { canvas_ = &canvas; }
    // Interprets the bytes; a sequence split across calls continues in the next.
    void feed(std::span<const std::uint8_t> bytes);

    // Back to the state of a freshly loaded driver: light grey on black, wrap
    // on, no saved cursor, no sequence under way. A mode switch calls it, so
    // what one file leaves set never reaches the next one shown.
    void reset();

    // The cell the next drawn character gets, glyph aside: the attribute
    // (with the 16-colour stand-ins of exact colours) and the exact colours.
    const ArtCell& pen() const { return pen_; }
    std::uint8_t attr() const { return pen_.attr; }

private:
    using Handler = void (AnsiDriver::*)();

    enum class State : std::uint8_t {
        ground,
        escape,
        escape_intermediate,
        csi,        // after ESC [: its bytes go to the parameter collector up to the final byte
        csi_ignore, // a byte out of place: the rest is consumed up to the final byte
    };
    enum class Action : std::uint8_t {
        none,         // consumed
        ground,       // drawn or acted on as an ordinary byte
        abort_ground, // ends a sequence unfinished, then handled as an ordinary byte
        csi_start,
        collect,
        dispatch,
    };
    struct Transition {
        Action action;
        State next;
    };
    static Transition transition(State state, std::uint8_t b);

    void ground_byte(std::uint8_t b);
    std::size_t draw_run(std::span<const std::uint8_t> bytes);
    void draw(std::uint8_t b);
    void update_pen();
    void line_feed();
    void scroll_up();
    void clear_cells(int row, int from_col, int to_col);
    void dispatch(std::uint8_t final_byte);
    std::uint16_t param(std::size_t i) const { return csi_[i]; }
    int count_param(std::size_t i) const { return param(i) == 0 ? 1 : param(i); }

    void cursor_position();
    void cursor_up();
    void cursor_down();
    void cursor_forward();
    void cursor_back();
    void save_cursor();
    void restore_cursor();
    void erase_display();
    void erase_line();
    void select_graphic_rendition();
    void set_mode();
    void reset_mode();
    void set_wrap(bool on);
    void set_modes(bool on);
    void pablo_true_colour();
    std::size_t extended_colour(std::size_t i, bool background);
    void set_exact(ExactColour colour, bool background);

    static const std::array<Handler, 63> kPlainSequences;   // indexed by final byte - 0x40
    static const std::array<Handler, 63> kPrivateSequences; // the same, after '=' or '?'

    ArtCanvas* canvas_;
    AnsiSink* sink_;
    State state_ = State::ground;
    // The attribute as the renditions set it: bit 7 is blink (or a bright
    // background with iCE colours) whatever the exact colours.
    std::uint8_t attr_ = 0x07;
    ExactColour fg_{}, bg_{};
    bool bg_bright_ = false; // the exact background's stand-in is one of the bright eight
    ArtCell pen_{};          // attr_ with the stand-ins, and the exact colours: what a cell gets
    bool wrap_ = true;
    ArtPos saved_{1, 1};
    CsiParams csi_;
};

} // namespace vok
