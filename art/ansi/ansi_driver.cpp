// ANSI driver: a byte-class x state transition table drives the parser; a
// finished control sequence is carried out through a table of handlers
// indexed by its final byte. The parameters are collected as the bytes
// arrive, by the collector the key decoder reads its sequences with.
#include "ansi_driver.h"

#include "byte_classes.h"
#include "colour.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace vok {
namespace {

enum ByteClass : std::uint8_t {
    c_control, // 0x00-0x1F but BEL, CAN, SUB and ESC
    c_bell,    // 0x07
    c_cancel,  // CAN 0x18 and SUB 0x1A
    c_escape,  // 0x1B
    c_inter,   // 0x20-0x2F: intermediate bytes
    c_param,   // 0x30-0x3F: digits, ':' ';' and the private markers, for the parameter collector
    c_bracket, // '['
    c_string,  // ']' 'P' 'X' '^' '_': after ESC, a control string begins
    c_final,   // the rest of 0x40-0x7E
    c_high,    // 0x7F-0xFF
    c_count
};

constexpr ByteClass classify(std::uint8_t b) {
    if (b == 0x1B) return c_escape;
    if (b == 0x07) return c_bell;
    if (b == 0x18 || b == 0x1A) return c_cancel;
    if (b < 0x20) return c_control;
    if (b < 0x30) return c_inter;
    if (b < 0x40) return c_param;
    if (b == '[') return c_bracket;
    if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_') return c_string;
    if (b < 0x7F) return c_final;
    return c_high;
}

constexpr auto kClasses = byte_classes<ByteClass>(classify);

constexpr int kTabWidth = 8;

// The 256-colour palette to PC colours: 0-15 are the ANSI colours themselves;
// the 6x6x6 cube (16-231) and the grey ramp (232-255) go to the nearest.
constexpr std::array<std::uint8_t, 256> kIndexedToVga = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        const int vga =
            i < 16 ? kPcAnsiColourSwap[static_cast<std::size_t>(i & 7)] | (i & 8)
                   : static_cast<int>(nearest_in(indexed256_value(static_cast<std::uint8_t>(i)), kVgaAttributePalette));
        t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(vga);
    }
    return t;
}();

constexpr std::uint8_t channel(int v) { return static_cast<std::uint8_t>(std::min(v, 255)); }

// The VGA colour that stands in for an exact one on a 16-colour display.
std::uint8_t stand_in(ExactColour c) {
    return c.kind == ExactColour::Kind::indexed ? kIndexedToVga[c.index]
                                                : static_cast<std::uint8_t>(nearest_in(c.rgb, kVgaAttributePalette));
}

// What one SGR parameter does: the attribute's bits it keeps and those it
// sets, and its other effects, of which most art meets only the drops of
// colours that are not exact anyway.
enum RenditionEffect : std::uint8_t {
    drop_fg = 1,      // the exact foreground goes
    drop_bg = 2,      // the exact background goes
    reverse_off = 4,  // reverse video off
    reverse_on = 8,   // reverse video on
    extended = 16,    // 38 and 48: a colour of the forms after it
    bright_exact = 32 // 90-97, 100-107: a bright colour of the palette, kept exact
};
struct Rendition {
    std::uint8_t keep = 0xFF, set = 0, effects = 0;
};
constexpr std::size_t kRenditions = 108; // parameters from here on are skipped

// The renditions of either layout (7 and 27 are colours in DOS's, reverse
// video in the modern one).
constexpr std::array<Rendition, kRenditions> renditions(bool dos) {
    std::array<Rendition, kRenditions> t{};
    auto colour = [](int p) { return kPcAnsiColourSwap[static_cast<std::size_t>(p % 10)]; };
    t[0] = {0x00, 0x07, drop_fg | drop_bg | reverse_off};
    t[1] = {0xFF, 0x08, 0};
    t[5] = {0xFF, 0x80, 0};
    t[7] = dos ? Rendition{0x88, 0x70, drop_fg | drop_bg} : Rendition{0xFF, 0x00, reverse_on};
    t[8] = {0x80, 0x00, drop_fg | drop_bg};
    t[22] = {0xF7, 0x00, 0};
    t[25] = {0x7F, 0x00, 0};
    t[27] = dos ? Rendition{0x88, 0x07, drop_fg | drop_bg} : Rendition{0xFF, 0x00, reverse_off};
    for (int p = 30; p <= 37; ++p)
        t[static_cast<std::size_t>(p)] = {0xF8, colour(p), drop_fg};
    t[38] = t[48] = {0xFF, 0x00, extended};
    t[39] = {0xF8, 0x07, drop_fg};
    for (int p = 40; p <= 47; ++p)
        t[static_cast<std::size_t>(p)] = {0x8F, static_cast<std::uint8_t>(colour(p) << 4), drop_bg};
    t[49] = {0x8F, 0x00, drop_bg};
    for (int p = 90; p <= 107; ++p)
        if (p <= 97 || p >= 100) t[static_cast<std::size_t>(p)] = {0xFF, 0x00, bright_exact};
    return t;
}
constexpr std::array<std::array<Rendition, kRenditions>, 2> kRenditionTables = {renditions(true), renditions(false)};

// The bytes after ESC [ of an SGR sequence with at most 7 bytes before its
// 'm', as one word whose highest byte is the 'm'; 0 for any other sequence,
// and where fewer than 8 bytes follow.
std::uint64_t rendition_key(std::span<const std::uint8_t> bytes) {
    if constexpr (std::endian::native != std::endian::little) return 0;
    if (bytes.size() < 8) return 0;
    std::uint64_t word;
    std::memcpy(&word, bytes.data(), 8);
    // A byte's high half is 3 for the parameter bytes 0x30-0x3F; a byte of
    // another half sets its high bit in `stops`.
    const std::uint64_t halves = ((word ^ 0x3030303030303030) & 0xF0F0F0F0F0F0F0F0) >> 4;
    const std::uint64_t stops = (halves + 0x7F7F7F7F7F7F7F7F) & 0x8080808080808080;
    if (stops == 0) return 0;
    const int final_at = std::countr_zero(stops) / 8;
    if (bytes[static_cast<std::size_t>(final_at)] != 'm') return 0;
    return final_at == 7 ? word : word & ((std::uint64_t{1} << (8 * (final_at + 1))) - 1);
}

std::size_t memo_slot(std::uint64_t key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15) >> 56); }

} // namespace

AnsiDriver::Transition AnsiDriver::transition(State state, std::uint8_t b) {
    using S = State;
    using A = Action;
    static constexpr Transition draw{A::ground, S::ground};      // an ordinary byte
    static constexpr Transition drop{A::none, S::ground};        // consumed, sequence over
    static constexpr Transition cut{A::abort_ground, S::ground}; // sequence dropped, byte acts
    static constexpr Transition esc{A::none, S::escape};         // a sequence starts (afresh)
    static constexpr Transition esc_inter{A::none, S::escape_intermediate};
    static constexpr Transition csi{A::csi_start, S::csi};
    static constexpr Transition add{A::collect, S::csi};      // to the collector, which may refuse it
    static constexpr Transition skip{A::none, S::csi_ignore}; // malformed or with an intermediate: consumed to its end
    static constexpr Transition run{A::dispatch, S::ground};
    static constexpr Transition str{A::string_start, S::string};
    static constexpr Transition in{A::string_byte, S::string}; // inside a string, counted against the bound

    // clang-format off
    static constexpr Transition kTable[][c_count] = {
        // Columns: control, BEL, CAN SUB, ESC, intermediate, parameter, '[', ] P X ^ _, final, 0x7F-0xFF.
        /* ground */              {draw, draw, draw, esc, draw,      draw, draw, draw, draw, draw},
        /* escape */              {drop, drop, drop, esc, esc_inter, drop, csi,  str,  drop, drop},
        /* escape_intermediate */ {drop, drop, drop, esc, esc_inter, drop, drop, drop, drop, drop},
        /* csi */                 {cut,  cut,  cut,  esc, skip,      add,  run,  run,  run,  cut},
        /* csi_ignore */          {cut,  cut,  cut,  esc, skip,      skip, drop, drop, drop, cut},
        // An ESC ends a string: ESC \ is its terminator, ESC and any other byte a new sequence.
        /* string */              {in,   drop, drop, esc, in,        in,   in,   in,   in,   in},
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

void AnsiDriver::reset() {
    state_ = State::ground;
    attr_ = 0x07;
    fg_ = bg_ = {};
    reverse_ = false;
    update_pen();
    wrap_ = true;
    wrap_pending_ = false;
    layout_ = rules_.layout == AnsiLayout::modern ? AnsiLayout::modern : AnsiLayout::dos;
    saved_ = {1, 1};
    csi_.clear();
    string_bytes_ = 0;
    utf8_decoder_.reset();
}

void AnsiDriver::set_charset(Charset set) {
    characters_ = &byte_characters(set);
    utf8_ = set == Charset::utf8;
    utf8_decoder_.reset();
}

void AnsiDriver::set_rules(AnsiRules rules) {
    rules_ = rules;
    layout_ = rules_.layout == AnsiLayout::modern ? AnsiLayout::modern : AnsiLayout::dos;
    wrap_pending_ = false;
    reverse_ = false;
    update_pen();
}

// Art of a modern terminal shows itself by what the DOS console never had.
void AnsiDriver::modern_sign() {
    if (rules_.layout == AnsiLayout::by_content) layout_ = AnsiLayout::modern;
}

void AnsiDriver::feed(std::span<const std::uint8_t> bytes) {
    auto& cur = canvas_->cursor;
    // The cursor may have been moved by others; keep every write of ours inside the canvas.
    cur.col = std::clamp(cur.col, 1, canvas_->width());
    cur.row = std::clamp(cur.row, 1, canvas_->rows());

    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const std::uint8_t b = bytes[at];
        if (fast_paths_) {
            // Most of art is glyphs and colour sequences: a run of glyphs, of
            // parameter bytes or of a string's bytes is taken without the table.
            std::size_t n = 0;
            if (state_ == State::ground && b >= 0x20) { // neither a control byte nor ESC
                n = draw_run(bytes.subspan(at));
            } else if (state_ == State::ground && b == 0x1B && at + 1 < bytes.size() && bytes[at + 1] == '[') {
                const std::span<const std::uint8_t> rest = bytes.subspan(at + 2);
                const std::uint64_t key = rendition_key(rest);
                if (key != 0 && recall_rendition(key)) {
                    n = 2 + static_cast<std::size_t>(std::bit_width(key) + 7) / 8;
                } else {
                    // The table's two steps from ESC to a control sequence's parameters.
                    csi_.clear();
                    state_ = State::csi;
                    n = 2 + collect_csi(rest);
                    if (key != 0) remember_rendition(key);
                }
            } else if (state_ == State::csi)
                n = collect_csi(bytes.subspan(at));
            else if (state_ == State::string)
                n = skip_string(bytes.subspan(at));
            if (n > 0) {
                at += n - 1;
                continue;
            }
        }
        const Transition t = transition(state_, b);
        state_ = t.next;
        switch (t.action) {
        case Action::none: break;
        case Action::ground:
        case Action::abort_ground: ground_byte(b); break;
        case Action::csi_start: csi_.clear(); break;
        case Action::string_start:
            string_bytes_ = 0;
            if (b == ']') modern_sign();
            break;
        case Action::string_byte:
            if (++string_bytes_ == kAnsiStringBound) state_ = State::ground;
            break;
        case Action::collect:
            if (!csi_.add(b)) state_ = State::csi_ignore;
            break;
        case Action::dispatch: dispatch(b); break;
        }
    }
}

// The leading bytes of `bytes` that stay inside the control string under
// way, up to the bound, where the string is over; returns how many.
std::size_t AnsiDriver::skip_string(std::span<const std::uint8_t> bytes) {
    const std::size_t room = std::min<std::size_t>(kAnsiStringBound - string_bytes_, bytes.size());
    std::size_t n = 0;
    while (n < room && transition(State::string, bytes[n]).action == Action::string_byte)
        ++n;
    string_bytes_ += static_cast<std::uint32_t>(n);
    if (string_bytes_ == kAnsiStringBound) state_ = State::ground;
    return n;
}

// The leading bytes of `bytes` that the csi state's row of the table takes
// as parameters, and the final byte if it comes: collected and carried out
// as the table does; returns how many were taken (any other byte is left to
// the table).
std::size_t AnsiDriver::collect_csi(std::span<const std::uint8_t> bytes) {
    const CsiParams::Run run = csi_.add_run(bytes);
    if (run.refused) {
        state_ = State::csi_ignore;
        return run.taken;
    }
    if (run.taken < bytes.size() && bytes[run.taken] >= 0x40 && bytes[run.taken] <= 0x7E) {
        state_ = State::ground;
        dispatch(bytes[run.taken]);
        return run.taken + 1;
    }
    return run.taken;
}

void AnsiDriver::ground_byte(std::uint8_t b) {
    auto& cur = canvas_->cursor;
    // A control byte but the bell takes the cursor out of a pending wrap.
    if (b < 0x20 && b != 7) wrap_pending_ = false;
    switch (b) {
    case 7:
        if (sink_ != nullptr) sink_->bell();
        break;
    case 8:
        if (cur.col > 1) --cur.col;
        break;
    case 9: cur.col = std::min((cur.col - 1) / kTabWidth * kTabWidth + kTabWidth + 1, canvas_->width()); break;
    case 10: line_feed(); break;
    case 13: cur.col = 1; break;
    default: draw(b);
    }
}

// Draws the leading glyphs of `bytes` (the first is one: neither a control
// byte nor ESC) up to the next byte that is not; returns how many it drew.
// Cells before the row's last column are written straight in; the last
// column, and a glyph after a pending wrap, go through draw(), where
// wrapping is decided.
std::size_t AnsiDriver::draw_run(std::span<const std::uint8_t> bytes) {
    if (utf8_ && (bytes[0] >= 0x80 || utf8_decoder_.pending())) {
        draw(bytes[0]);
        return 1;
    }
    if (wrap_pending_) {
        draw(bytes[0]);
        return 1;
    }
    // ESC is a control byte too; with UTF-8 a byte from 0x80 on is part of a sequence.
    auto drawable = [utf8 = utf8_](std::uint8_t b) { return b >= 0x20 && (b < 0x80 || !utf8); };
    auto& cur = canvas_->cursor;
    const std::size_t most = std::min(static_cast<std::size_t>(canvas_->width() - cur.col), bytes.size());
    ArtCell* cell = &canvas_->at(cur.col, cur.row);
    const std::array<char32_t, 256>& characters = *characters_;
    std::size_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // The pen as two words held in registers, the character the low half
        // of the first: each cell is two stores, and no copy goes through memory.
        static_assert(sizeof(ArtCell) == 16 && offsetof(ArtCell, ch) == 0 && sizeof(char32_t) == 4);
        std::uint64_t words[2];
        std::memcpy(words, &pen_, sizeof words);
        const std::uint64_t colours = words[0] & ~std::uint64_t{0xFFFFFFFF};
        char* const out = reinterpret_cast<char*>(cell);
        auto put = [&](std::size_t at) {
            const std::uint64_t first = colours | characters[bytes[at]];
            std::memcpy(out + at * sizeof(ArtCell), &first, 8);
            std::memcpy(out + at * sizeof(ArtCell) + 8, &words[1], 8);
        };
        // Without UTF-8 a glyph is one test, not three.
        if (utf8_)
            for (; n < most && drawable(bytes[n]); ++n)
                put(n);
        else
            for (; n < most && bytes[n] >= 0x20; ++n)
                put(n);
        if (n > 0) pen_.ch = characters[bytes[n - 1]];
    } else {
        for (; n < most && drawable(bytes[n]); ++n) {
            pen_.ch = characters[bytes[n]];
            cell[n] = pen_;
        }
    }
    cur.col += static_cast<int>(n);
    if (n == most && n < bytes.size() && drawable(bytes[n])) draw(bytes[n++]);
    return n;
}

void AnsiDriver::draw(std::uint8_t b) {
    if (utf8_ && (b >= 0x80 || utf8_decoder_.pending()))
        draw_utf8(b);
    else
        draw_character((*characters_)[b]);
}

void AnsiDriver::draw_utf8(std::uint8_t b) {
    auto put = [this](char32_t ch) { draw_character(ch); };
    if (b >= 0x80) return utf8_decoder_.take(b, put);
    utf8_decoder_.cut(put);
    draw_character((*characters_)[b]);
}

void AnsiDriver::draw_character(char32_t ch) {
    auto& cur = canvas_->cursor;
    if (wrap_pending_) {
        wrap_pending_ = false;
        if (wrap_) wrap_now();
    }
    pen_.ch = ch;
    canvas_->at(cur.col, cur.row) = pen_;
    if (cur.col < canvas_->width())
        ++cur.col;
    else if (layout_ == AnsiLayout::modern)
        wrap_pending_ = wrap_;
    else if (wrap_)
        wrap_now();
}

void AnsiDriver::wrap_now() {
    canvas_->cursor.col = 1;
    line_feed();
}

void AnsiDriver::line_feed() {
    if (canvas_->cursor.row < canvas_->rows())
        ++canvas_->cursor.row;
    else
        scroll_up();
}

void AnsiDriver::scroll_up() {
    ArtCell blank = rules_.scroll_in_black ? ArtCell{} : pen_;
    blank.ch = U' ';
    canvas_->scroll_up(blank);
}

void AnsiDriver::clear_cells(int row, int from_col, int to_col) {
    ArtCell blank = pen_;
    blank.ch = U' ';
    fill_cells(canvas_->row(row).subspan(static_cast<std::size_t>(from_col - 1),
                                         static_cast<std::size_t>(to_col - from_col + 1)),
               blank);
}

void AnsiDriver::dispatch(std::uint8_t final_byte) {
    // Of the private markers only those of the modes mean anything here.
    const std::uint8_t marker = csi_.marker();
    // Most sequences of art are SGR, which keeps a pending wrap.
    if (final_byte == 'm' && marker == 0) return select_graphic_rendition();
    if (marker == '<' || marker == '>') return;
    const auto& table = marker != 0 ? kPrivateSequences : kPlainSequences;
    // Every sequence but SGR takes the cursor out of a pending wrap.
    if (final_byte != 'm') wrap_pending_ = false;
    if (const Handler h = table[final_byte - 0x40u]) (this->*h)();
}

void AnsiDriver::cursor_position() {
    const int row = count_param(0);
    if (row > canvas_->rows()) return;
    canvas_->cursor = {std::min(count_param(1), canvas_->width()), row};
}

void AnsiDriver::cursor_up() { canvas_->cursor.row = std::max(canvas_->cursor.row - count_param(0), 1); }
void AnsiDriver::cursor_down() {
    canvas_->cursor.row = std::min(canvas_->cursor.row + count_param(0), canvas_->rows());
}
void AnsiDriver::cursor_forward() {
    canvas_->cursor.col = std::min(canvas_->cursor.col + count_param(0), canvas_->width());
}
void AnsiDriver::cursor_back() { canvas_->cursor.col = std::max(canvas_->cursor.col - count_param(0), 1); }

void AnsiDriver::save_cursor() { saved_ = canvas_->cursor; }

// A position saved in the tall mode may lie below a later, shorter screen.
void AnsiDriver::restore_cursor() {
    canvas_->cursor = {std::min(saved_.col, canvas_->width()), std::min(saved_.row, canvas_->rows())};
}

void AnsiDriver::erase_display() {
    for (int row = 1; row <= canvas_->rows(); ++row)
        clear_cells(row, 1, canvas_->width());
    canvas_->cursor = {1, 1};
}

void AnsiDriver::erase_line() { clear_cells(canvas_->cursor.row, canvas_->cursor.col, canvas_->width()); }

// Each parameter's bits go into the attribute; its other effects are taken
// only where they change something: a drop of a colour that is not exact, or
// reverse video turned off while it is off, does nothing.
void AnsiDriver::select_graphic_rendition() {
    const auto& table = kRenditionTables[layout_ == AnsiLayout::modern ? 1 : 0];
    const std::size_t count = std::max<std::size_t>(csi_.count(), 1);
    auto live_effects = [this] {
        return static_cast<std::uint8_t>((fg_.exact() ? drop_fg : 0) | (bg_.exact() ? drop_bg : 0) |
                                         (reverse_ ? reverse_off : 0) | reverse_on | extended | bright_exact);
    };
    std::uint8_t live = live_effects();
    std::uint8_t attr = attr_;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t p = param(i);
        if (p >= kRenditions) continue;
        const Rendition r = table[p];
        attr = static_cast<std::uint8_t>((attr & r.keep) | r.set);
        if ((r.effects & live) == 0) [[likely]]
            continue;
        if ((r.effects & drop_fg) != 0) fg_ = {};
        if ((r.effects & drop_bg) != 0) bg_ = {};
        if ((r.effects & reverse_off) != 0) reverse_ = false;
        if ((r.effects & reverse_on) != 0) reverse_ = true;
        if ((r.effects & extended) != 0) i = extended_colour(i, p == 48);
        if ((r.effects & bright_exact) != 0) {
            // The bright eight as the 256-colour palette's 8-15: bright whatever
            // the intensity, and as a background never blinking.
            modern_sign();
            set_exact(ExactColour::of_index(static_cast<std::uint8_t>(8 + p % 10)), p >= 100);
        }
        live = live_effects();
    }
    attr_ = attr;
    update_pen();
}

// A sequence met before, in the same layout: what its renditions did at
// once, the bits of one attribute kept and set, and the drops.
bool AnsiDriver::recall_rendition(std::uint64_t key) {
    const RenditionMemo& memo = renditions_[memo_slot(key)];
    if (memo.key != key || memo.modern != (layout_ == AnsiLayout::modern)) return false;
    attr_ = static_cast<std::uint8_t>((attr_ & memo.keep) | memo.set);
    // Most art has no exact colours and no reverse video to drop.
    const auto live = static_cast<std::uint8_t>((fg_.exact() ? drop_fg : 0) | (bg_.exact() ? drop_bg : 0) |
                                                (reverse_ ? reverse_off : 0));
    if (const std::uint8_t drops = memo.drops & live; drops != 0) [[unlikely]] {
        if ((drops & drop_fg) != 0) fg_ = {};
        if ((drops & drop_bg) != 0) bg_ = {};
        if ((drops & reverse_off) != 0) reverse_ = false;
    }
    update_pen();
    return true;
}

// After SGR carried out the sequence of `key`, its parameters still
// collected: kept where it has only digits and ';' and each rendition only
// sets bits and drops.
void AnsiDriver::remember_rendition(std::uint64_t key) {
    for (std::uint64_t rest = key; rest >> 8 != 0; rest >>= 8)
        if (const auto b = static_cast<std::uint8_t>(rest); (b < '0' || b > '9') && b != ';') return;
    const bool modern = layout_ == AnsiLayout::modern;
    const auto& table = kRenditionTables[modern ? 1 : 0];
    RenditionMemo memo{key, modern};
    const std::size_t count = std::max<std::size_t>(csi_.count(), 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t p = param(i);
        if (p >= kRenditions) continue;
        const Rendition r = table[p];
        if ((r.effects & (reverse_on | extended | bright_exact)) != 0) return;
        memo.keep &= r.keep;
        memo.set = static_cast<std::uint8_t>((memo.set & r.keep) | r.set);
        memo.drops |= r.effects;
    }
    renditions_[memo_slot(key)] = memo;
}

// A cell gets the colours of the renditions, each exact one with its
// stand-in in the attribute: an exact background's takes bit 7 as its bright
// half (an exact colour never blinks), and the blink of the renditions comes
// back when it is dropped. Reverse video swaps the two layers; a bright
// colour that becomes the background is kept as the palette's bright entry
// so that it does not blink either.
void AnsiDriver::update_pen() {
    if (!fg_.exact() && !bg_.exact() && !reverse_) { // most art: the attribute as the renditions set it
        pen_.attr = attr_;
        pen_.fg = pen_.bg = {};
        return;
    }
    update_exact_pen();
}

void AnsiDriver::update_exact_pen() {
    struct Layer {
        ExactColour exact;
        std::uint8_t vga;
    };
    Layer fg = fg_.exact() ? Layer{fg_, fg_vga_} : Layer{{}, static_cast<std::uint8_t>(attr_ & 0x0F)};
    Layer bg = bg_.exact() ? Layer{bg_, bg_vga_} : Layer{{}, static_cast<std::uint8_t>(attr_ >> 4 & 7)};
    if (reverse_) {
        std::swap(fg, bg);
        if (!bg.exact.exact() && (bg.vga & 8) != 0)
            bg.exact = ExactColour::of_index(static_cast<std::uint8_t>(kPcAnsiColourSwap[bg.vga & 7] | 8));
    }
    const std::uint8_t high = bg.exact.exact() ? static_cast<std::uint8_t>((bg.vga & 8) << 4) : attr_ & 0x80;
    pen_.attr = static_cast<std::uint8_t>(fg.vga | (bg.vga & 7) << 4 | high);
    pen_.fg = fg.exact;
    pen_.bg = bg.exact;
}

// The colour after 38 (foreground) or 48 (background) at parameter i: 5;n
// from the 256-colour palette or 2;r;g;b, separated by ';' or by ':' (where
// 2 may be followed by a colour space before r, as in 38:2::r:g:b). Returns
// the index of its last parameter; an incomplete or unknown form ends the list.
std::size_t AnsiDriver::extended_colour(std::size_t i, bool background) {
    std::size_t end = i + 1;
    while (end < csi_.count() && csi_.is_sub(end))
        ++end;
    const std::size_t parts = end - (i + 1);
    const int kind = param(i + 1);
    auto index = [this](std::size_t k) { return ExactColour::of_index(channel(param(k))); };
    auto rgb = [this](std::size_t k) {
        return ExactColour::of_rgb({channel(param(k)), channel(param(k + 1)), channel(param(k + 2))});
    };
    if (kind == 5 || kind == 2) modern_sign();
    if (parts > 0) { // the colon form: exactly the parts belong to this colour
        if (kind == 5 && parts >= 2) set_exact(index(i + 2), background);
        if (kind == 2 && parts >= 4) set_exact(rgb(parts >= 5 ? i + 3 : i + 2), background);
        return end - 1;
    }
    if (kind == 5 && i + 2 < csi_.count()) {
        set_exact(index(i + 2), background);
        return i + 2;
    }
    if (kind == 2 && i + 4 < csi_.count()) {
        set_exact(rgb(i + 2), background);
        return i + 4;
    }
    return csi_.count();
}

// The exact colour is kept beside its nearest VGA colour, which a 16-colour
// display shows; the plain colours and the intensity stay as they were.
void AnsiDriver::set_exact(ExactColour colour, bool background) {
    (background ? bg_ : fg_) = colour;
    (background ? bg_vga_ : fg_vga_) = stand_in(colour);
}

// ESC[1;r;g;bt sets the foreground, ESC[0;r;g;bt the background; other uses of
// the final byte (window operations) are ignored.
void AnsiDriver::pablo_true_colour() {
    if (csi_.count() != 4 || param(0) > 1) return;
    set_exact(ExactColour::of_rgb({channel(param(1)), channel(param(2)), channel(param(3))}), param(0) == 0);
    update_pen();
}

void AnsiDriver::set_wrap(bool on) {
    for (std::size_t i = 0; i < csi_.count(); ++i)
        if (param(i) == 7) wrap_ = on;
}

void AnsiDriver::set_modes(bool on) {
    set_wrap(on);
    if (csi_.marker() != '?') return;
    for (std::size_t i = 0; i < csi_.count(); ++i) {
        if (param(i) == 33) canvas_->ice_colours = on;
    }
}

void AnsiDriver::set_mode() { set_modes(true); }
void AnsiDriver::reset_mode() { set_modes(false); }

} // namespace vok
