// The ANSI driver behind standard output: interprets the bytes a program
// writes there into cell memory at the shared hardware cursor, as the DOS
// console driver did, with its own attribute, saved cursor and wrap mode.
// Bytes arrive from files of any origin, so the parser is a fixed state
// table with a bounded parameter list: every byte is consumed in constant
// space, and a sequence it does not support leaves no trace on the screen.
#pragma once

#include "machine/machine.h"
#include "platform.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vok {

// What the driver hands to the world besides cell memory: the bell, and each
// row that scrolls off the top of the screen (a scrollback keeps them; a
// clear screen hands over nothing).
class AnsiSink {
public:
    virtual ~AnsiSink() = default;
    virtual void bell() = 0;
    // `row` is the top row's 80 cells just before the screen moves up.
    virtual void row_left_top(std::span<const Cell, kColumns> row) = 0;
};

class AnsiDriver {
public:
    AnsiDriver(Machine& machine, AnsiSink& sink);
    // The bell goes to the platform and scrolled rows are dropped.
    AnsiDriver(Machine& machine, Platform& platform);
    AnsiDriver(const AnsiDriver&) = delete;
    AnsiDriver& operator=(const AnsiDriver&) = delete;

    // From now on the bell and the scrolled rows go to `sink`; nullptr gives
    // back the sink the driver was made with.
    void set_sink(AnsiSink* sink) { sink_ = sink != nullptr ? sink : own_sink_; }
    // Interprets the bytes; a sequence split across calls continues in the next.
    void feed(std::span<const std::uint8_t> bytes);

    // Back to the state of a freshly loaded driver: light grey on black, wrap
    // on, no saved cursor, no sequence under way. A mode switch calls it, so
    // what one file leaves set never reaches the next one shown.
    void reset();

    // The attribute the next drawn character gets.
    std::uint8_t attr() const { return attr_; }

private:
    using Handler = void (AnsiDriver::*)();

    static constexpr std::size_t kMaxParams = 16;
    static constexpr std::uint16_t kMaxParamValue = 9999;

    enum class State : std::uint8_t {
        ground,
        escape,
        escape_intermediate,
        csi_entry,
        csi_param,
        csi_intermediate,
        csi_ignore,
    };
    enum class Action : std::uint8_t {
        none,         // consumed
        ground,       // drawn or acted on as an ordinary byte
        abort_ground, // ends a sequence unfinished, then handled as an ordinary byte
        csi_start,
        digit,
        separator,
        sub_separator,
        mark_private,
        dispatch,
    };
    struct Transition {
        Action action;
        State next;
    };
    static Transition transition(State state, std::uint8_t b);

    void ground_byte(std::uint8_t b);
    void draw(std::uint8_t b);
    void line_feed();
    void scroll_up();
    void clear_cells(int row, int from_col, int to_col);
    void dispatch(std::uint8_t final_byte);
    std::uint16_t param(std::size_t i) const { return i < param_count_ ? params_[i] : 0; }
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
    void set_colour(int vga_colour, bool background);

    static const std::array<Handler, 63> kPlainSequences;   // indexed by final byte - 0x40
    static const std::array<Handler, 63> kPrivateSequences; // the same, after '=' or '?'

    class PlatformBell : public AnsiSink {
    public:
        explicit PlatformBell(Platform& platform) : platform_(platform) {}
        void bell() override { platform_.bell(); }
        void row_left_top(std::span<const Cell, kColumns>) override {}

    private:
        Platform& platform_;
    };

    Machine& machine_;
    std::optional<PlatformBell> platform_bell_;
    AnsiSink* own_sink_;
    AnsiSink* sink_;
    State state_ = State::ground;
    std::uint8_t attr_ = 0x07;
    bool wrap_ = true;
    ScreenPos saved_{1, 1};
    std::uint8_t marker_ = 0; // the private marker of the sequence ('=' or '?'), 0 without
    std::array<std::uint16_t, kMaxParams> params_{};
    std::uint16_t sub_params_ = 0; // bit i: parameter i came after a ':' (a part of the one before)
    std::size_t param_count_ = 0;  // parameters begun, at most kMaxParams
    std::size_t param_index_ = 0;  // the one digits go to; kMaxParams once the list is full
};

} // namespace vok
