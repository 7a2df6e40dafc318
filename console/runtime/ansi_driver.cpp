// ANSI driver: a byte-class x state transition table drives the parser; a
// finished control sequence is carried out through a table of handlers
// indexed by its final byte. Parameters are collected once, as the bytes
// arrive, into a fixed array with each value saturated.
#include "ansi_driver.h"

#include "colour.h"

#include <algorithm>
#include <cstring>

namespace vok {
namespace {

enum ByteClass : std::uint8_t {
    c_control,   // 0x00-0x1F but ESC
    c_escape,    // 0x1B
    c_inter,     // 0x20-0x2F: intermediate bytes
    c_digit,     // 0-9
    c_colon,     // ':' sub-parameters: the parts of one parameter
    c_semicolon, // ';'
    c_mode,      // '=' '?': the private markers of the wrap and iCE modes
    c_private,   // '<' '>': other private markers
    c_bracket,   // '['
    c_final,     // 0x40-0x7E but '['
    c_high,      // 0x7F-0xFF
    c_count
};

constexpr ByteClass classify(std::uint8_t b) {
    if (b == 0x1B) return c_escape;
    if (b < 0x20) return c_control;
    if (b < 0x30) return c_inter;
    if (b <= '9') return c_digit;
    if (b == ':') return c_colon;
    if (b == ';') return c_semicolon;
    if (b == '=' || b == '?') return c_mode;
    if (b < 0x40) return c_private;
    if (b == '[') return c_bracket;
    if (b < 0x7F) return c_final;
    return c_high;
}

constexpr std::array<ByteClass, 256> kClasses = [] {
    std::array<ByteClass, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] = classify(static_cast<std::uint8_t>(b));
    return t;
}();

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white) to PC colours.
constexpr std::array<std::uint8_t, 8> kPcColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kTabWidth = 8;

struct Rgb {
    int r, g, b;
};

// The 16 colours of the VGA text modes in 8-bit RGB, by PC colour number
// (the PC order swaps red and blue against the ANSI order of the palette).
constexpr std::array<Rgb, 16> kVgaColours = [] {
    std::array<Rgb, 16> t{};
    for (std::size_t pc = 0; pc < 16; ++pc) {
        const Rgb8 c = kVgaBasicPalette[(pc & 8) | kPcColour[pc & 7]];
        t[pc] = {c.r, c.g, c.b};
    }
    return t;
}();

// A weighted RGB distance (the "redmean" approximation): green counts twice
// as much as red and blue, and the weights of red and blue shift with how red
// the two colours are, following the eye's sensitivity closely enough to
// pick among 16 colours, in integers and without a colour space conversion.
constexpr int colour_distance(Rgb a, Rgb b) {
    const int rmean = (a.r + b.r) / 2;
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return (((512 + rmean) * dr * dr) >> 8) + 4 * dg * dg + (((767 - rmean) * db * db) >> 8);
}

constexpr int nearest_vga(Rgb c) {
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (colour_distance(c, kVgaColours[static_cast<std::size_t>(i)]) <
            colour_distance(c, kVgaColours[static_cast<std::size_t>(best)]))
            best = i;
    return best;
}

// The 256-colour palette to PC colours: 0-15 are the ANSI colours themselves;
// the 6x6x6 cube (16-231) and the grey ramp (232-255) go to the nearest.
constexpr std::array<std::uint8_t, 256> kIndexedToVga = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        const Rgb8 c = indexed256_value(static_cast<std::uint8_t>(i));
        const int vga = i < 16 ? kPcColour[static_cast<std::size_t>(i & 7)] | (i & 8) : nearest_vga({c.r, c.g, c.b});
        t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(vga);
    }
    return t;
}();

constexpr int channel(int v) { return std::min(v, 255); }

} // namespace

AnsiDriver::Transition AnsiDriver::transition(State state, std::uint8_t b) {
    using S = State;
    using A = Action;
    static constexpr Transition draw{A::ground, S::ground};      // an ordinary byte
    static constexpr Transition drop{A::none, S::ground};        // consumed, sequence over
    static constexpr Transition cut{A::abort_ground, S::ground}; // sequence dropped, byte acts
    static constexpr Transition esc{A::none, S::escape};         // a sequence starts (afresh)
    static constexpr Transition esc_inter{A::none, S::escape_intermediate};
    static constexpr Transition csi{A::csi_start, S::csi_entry};
    static constexpr Transition digit{A::digit, S::csi_param};
    static constexpr Transition next{A::separator, S::csi_param};
    static constexpr Transition part{A::sub_separator, S::csi_param};
    static constexpr Transition mode{A::mark_private, S::csi_param};
    static constexpr Transition inter{A::none, S::csi_intermediate}; // consumed whole, no effect
    static constexpr Transition skip{A::none, S::csi_ignore};        // malformed or unsupported
    static constexpr Transition run{A::dispatch, S::ground};

    // clang-format off
    static constexpr Transition kTable[][c_count] = {
        // Columns: control, ESC, intermediate, digit, ':', ';', '=' or '?', '<' or '>', '[', final, 0x7F-0xFF.
        /* ground */              {draw, esc, draw,      draw,  draw, draw,     draw, draw,   draw,   draw, draw},
        /* escape */              {drop, esc, esc_inter, drop,  drop, drop,     drop, drop,   csi,    drop, drop},
        /* escape_intermediate */ {drop, esc, esc_inter, drop,  drop, drop,     drop, drop,   drop,   drop, drop},
        /* csi_entry */           {cut,  esc, inter,     digit, part, next,     mode, skip,   run,    run,  cut},
        /* csi_param */           {cut,  esc, inter,     digit, part, next,     skip, skip,   run,    run,  cut},
        /* csi_intermediate */    {cut,  esc, inter,     skip,  skip, skip,     skip, skip,   drop,   drop, cut},
        /* csi_ignore */          {cut,  esc, skip,      skip,  skip, skip,     skip, skip,   drop,   drop, cut},
    };
    // clang-format on
    return kTable[static_cast<std::size_t>(state)][kClasses[b]];
}

const std::array<AnsiDriver::Handler, 63> AnsiDriver::kPlainSequences = [] {
    std::array<Handler, 63> t{};
    auto at = [&t](char final_byte) -> Handler& { return t[static_cast<std::size_t>(final_byte - 0x40)]; };
    at('A') = &AnsiDriver::cursor_up;
    at('B') = &AnsiDriver::cursor_down;
    at('C') = &AnsiDriver::cursor_forward;
    at('D') = &AnsiDriver::cursor_back;
    at('H') = &AnsiDriver::cursor_position;
    at('f') = &AnsiDriver::cursor_position;
    at('J') = &AnsiDriver::erase_display;
    at('K') = &AnsiDriver::erase_line;
    at('m') = &AnsiDriver::select_graphic_rendition;
    at('s') = &AnsiDriver::save_cursor;
    at('u') = &AnsiDriver::restore_cursor;
    at('h') = &AnsiDriver::set_mode;
    at('l') = &AnsiDriver::reset_mode;
    at('t') = &AnsiDriver::pablo_true_colour;
    return t;
}();

const std::array<AnsiDriver::Handler, 63> AnsiDriver::kPrivateSequences = [] {
    std::array<Handler, 63> t{};
    t['h' - 0x40] = &AnsiDriver::set_mode;
    t['l' - 0x40] = &AnsiDriver::reset_mode;
    return t;
}();

AnsiDriver::AnsiDriver(Machine& machine, AnsiSink& sink) : machine_(machine), own_sink_(&sink), sink_(&sink) {}

AnsiDriver::AnsiDriver(Machine& machine, Platform& platform)
    : machine_(machine), platform_bell_(std::in_place, platform), own_sink_(&*platform_bell_), sink_(own_sink_) {}

void AnsiDriver::reset() {
    state_ = State::ground;
    attr_ = 0x07;
    wrap_ = true;
    saved_ = {1, 1};
    marker_ = 0;
    params_ = {};
    sub_params_ = 0;
    param_count_ = 0;
    param_index_ = 0;
}

void AnsiDriver::feed(std::span<const std::uint8_t> bytes) {
    auto& cur = machine_.cursor;
    // The cursor is shared with the console; keep every write of ours inside the current mode.
    cur.col = std::clamp(cur.col, 1, kColumns);
    cur.row = std::clamp(cur.row, 1, machine_.rows());

    for (const std::uint8_t b : bytes) {
        const Transition t = transition(state_, b);
        state_ = t.next;
        switch (t.action) {
        case Action::none: break;
        case Action::ground:
        case Action::abort_ground: ground_byte(b); break;
        case Action::csi_start:
            marker_ = 0;
            sub_params_ = 0;
            params_.fill(0);
            param_count_ = 0;
            param_index_ = 0;
            break;
        case Action::digit:
            if (param_index_ < kMaxParams) {
                auto& p = params_[param_index_];
                p = static_cast<std::uint16_t>(std::min<int>(p * 10 + (b - '0'), kMaxParamValue));
            }
            param_count_ = std::min(param_index_ + 1, kMaxParams);
            break;
        case Action::separator:
            // Parameters past the last place are dropped.
            if (param_index_ < kMaxParams) ++param_index_;
            param_count_ = std::min(param_index_ + 1, kMaxParams);
            break;
        case Action::sub_separator:
            if (param_index_ < kMaxParams) ++param_index_;
            if (param_index_ < kMaxParams) sub_params_ |= static_cast<std::uint16_t>(1u << param_index_);
            param_count_ = std::min(param_index_ + 1, kMaxParams);
            break;
        case Action::mark_private: marker_ = b; break;
        case Action::dispatch: dispatch(b); break;
        }
    }
}

void AnsiDriver::ground_byte(std::uint8_t b) {
    auto& cur = machine_.cursor;
    switch (b) {
    case 7: sink_->bell(); break;
    case 8:
        if (cur.col > 1) --cur.col;
        break;
    case 9: cur.col = std::min((cur.col - 1) / kTabWidth * kTabWidth + kTabWidth + 1, kColumns); break;
    case 10: line_feed(); break;
    case 13: cur.col = 1; break;
    default: draw(b);
    }
}

void AnsiDriver::draw(std::uint8_t b) {
    auto& cur = machine_.cursor;
    machine_.put(cur.col, cur.row, {b, attr_});
    if (cur.col < kColumns) {
        ++cur.col;
    } else if (wrap_) {
        cur.col = 1;
        line_feed();
    }
}

void AnsiDriver::line_feed() {
    if (machine_.cursor.row < machine_.rows())
        ++machine_.cursor.row;
    else
        scroll_up();
}

void AnsiDriver::scroll_up() {
    constexpr std::size_t kRowBytes = kColumns * 2;
    const auto rows = static_cast<std::size_t>(machine_.rows());
    std::array<Cell, kColumns> top;
    std::memcpy(top.data(), machine_.memory(), kRowBytes);
    sink_->row_left_top(top);
    std::memmove(machine_.memory(), machine_.memory() + kRowBytes, (rows - 1) * kRowBytes);
    clear_cells(machine_.rows(), 1, kColumns);
}

void AnsiDriver::clear_cells(int row, int from_col, int to_col) {
    for (int col = from_col; col <= to_col; ++col)
        machine_.put(col, row, {' ', attr_});
}

void AnsiDriver::dispatch(std::uint8_t final_byte) {
    const auto& table = marker_ != 0 ? kPrivateSequences : kPlainSequences;
    if (const Handler h = table[final_byte - 0x40u]) (this->*h)();
}

void AnsiDriver::cursor_position() {
    const int row = count_param(0);
    if (row > machine_.rows()) return;
    machine_.cursor = {std::min(count_param(1), kColumns), row};
}

void AnsiDriver::cursor_up() { machine_.cursor.row = std::max(machine_.cursor.row - count_param(0), 1); }
void AnsiDriver::cursor_down() {
    machine_.cursor.row = std::min(machine_.cursor.row + count_param(0), machine_.rows());
}
void AnsiDriver::cursor_forward() { machine_.cursor.col = std::min(machine_.cursor.col + count_param(0), kColumns); }
void AnsiDriver::cursor_back() { machine_.cursor.col = std::max(machine_.cursor.col - count_param(0), 1); }

void AnsiDriver::save_cursor() { saved_ = machine_.cursor; }

// A position saved in the tall mode may lie below a later, shorter screen.
void AnsiDriver::restore_cursor() { machine_.cursor = {saved_.col, std::min(saved_.row, machine_.rows())}; }

void AnsiDriver::erase_display() {
    for (int row = 1; row <= machine_.rows(); ++row)
        clear_cells(row, 1, kColumns);
    machine_.cursor = {1, 1};
}

void AnsiDriver::erase_line() { clear_cells(machine_.cursor.row, machine_.cursor.col, kColumns); }

void AnsiDriver::select_graphic_rendition() {
    const std::size_t count = std::max<std::size_t>(param_count_, 1);
    for (std::size_t i = 0; i < count; ++i) {
        const int p = param(i);
        if (p == 38 || p == 48) {
            i = extended_colour(i, p == 48);
        } else if (p >= 30 && p <= 37) {
            attr_ = static_cast<std::uint8_t>((attr_ & 0xF8) | kPcColour[static_cast<std::size_t>(p - 30)]);
        } else if (p >= 40 && p <= 47) {
            attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | kPcColour[static_cast<std::size_t>(p - 40)] << 4);
        } else {
            switch (p) {
            case 0: attr_ = 0x07; break;
            case 1: attr_ |= 0x08; break;
            case 5: attr_ |= 0x80; break;
            case 7: attr_ = static_cast<std::uint8_t>((attr_ & 0x88) | 0x70); break;
            case 8: attr_ &= 0x80; break;
            case 22: attr_ &= 0xF7; break;
            case 25: attr_ &= 0x7F; break;
            case 27: attr_ = static_cast<std::uint8_t>((attr_ & 0x88) | 0x07); break;
            case 39: attr_ = static_cast<std::uint8_t>((attr_ & 0xF8) | 0x07); break;
            case 49: attr_ &= 0x8F; break;
            default: break;
            }
        }
    }
}

// The colour after 38 (foreground) or 48 (background) at parameter i: 5;n
// from the 256-colour palette or 2;r;g;b, separated by ';' or by ':' (where
// 2 may be followed by a colour space before r, as in 38:2::r:g:b). Returns
// the index of its last parameter; an incomplete or unknown form ends the list.
std::size_t AnsiDriver::extended_colour(std::size_t i, bool background) {
    auto is_part = [this](std::size_t k) { return k < param_count_ && (sub_params_ >> k & 1u) != 0; };
    std::size_t end = i + 1;
    while (is_part(end))
        ++end;
    const std::size_t parts = end - (i + 1);
    const int kind = param(i + 1);
    if (parts > 0) { // the colon form: exactly the parts belong to this colour
        if (kind == 5 && parts >= 2) set_colour(kIndexedToVga[std::min<std::size_t>(param(i + 2), 255)], background);
        if (kind == 2 && parts >= 4) {
            const std::size_t r = parts >= 5 ? i + 3 : i + 2;
            set_colour(nearest_vga({channel(param(r)), channel(param(r + 1)), channel(param(r + 2))}), background);
        }
        return end - 1;
    }
    if (kind == 5 && i + 2 < param_count_) {
        set_colour(kIndexedToVga[std::min<std::size_t>(param(i + 2), 255)], background);
        return i + 2;
    }
    if (kind == 2 && i + 4 < param_count_) {
        set_colour(nearest_vga({channel(param(i + 2)), channel(param(i + 3)), channel(param(i + 4))}), background);
        return i + 4;
    }
    return param_count_;
}

// A bright background sets bit 7, as the editors of iCE colour art store it.
void AnsiDriver::set_colour(int vga_colour, bool background) {
    if (background)
        attr_ = static_cast<std::uint8_t>((attr_ & 0x0F) | (vga_colour & 7) << 4 | (vga_colour & 8) << 4);
    else
        attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | vga_colour);
}

// ESC[1;r;g;bt sets the foreground, ESC[0;r;g;bt the background; other uses of
// the final byte (window operations) are ignored.
void AnsiDriver::pablo_true_colour() {
    if (param_count_ != 4 || param(0) > 1) return;
    set_colour(nearest_vga({channel(param(1)), channel(param(2)), channel(param(3))}), param(0) == 0);
}

void AnsiDriver::set_wrap(bool on) {
    for (std::size_t i = 0; i < param_count_; ++i)
        if (params_[i] == 7) wrap_ = on;
}

void AnsiDriver::set_modes(bool on) {
    set_wrap(on);
    if (marker_ != '?') return;
    for (std::size_t i = 0; i < param_count_; ++i) {
        if (params_[i] == 33) machine_.bright_backgrounds = on;
    }
}

void AnsiDriver::set_mode() { set_modes(true); }
void AnsiDriver::reset_mode() { set_modes(false); }

} // namespace vok
