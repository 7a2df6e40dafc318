// The decoder's tables: the byte classes and the transition table that follow
// one key or reply through its bytes, which escape sequence names which key,
// and the BIOS scan codes of every extended key alone and with Shift, Ctrl or
// Alt. Input that is not UTF-8 is read as Latin-1, so a terminal in either
// encoding types the same characters.
#include "terminal/key_decoder.h"

#include "bios_keys.h"
#include "byte_classes.h"
#include "cp437.h"

#include <array>
#include <string_view>

namespace vok {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

enum Named : std::uint8_t {
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kPgUp,
    kPgDn,
    kIns,
    kDel,
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
};

struct ScanCodes {
    std::uint8_t plain, shift, ctrl, alt;
};

// The function keys' codes with each modifier: F1 to F10 run on from the first.
constexpr ScanCodes function_key(int n) {
    const auto nth = [n](std::uint8_t first) { return static_cast<std::uint8_t>(first + n - 1); };
    return {nth(bios::kScanF1), nth(bios::kScanShiftF1), nth(bios::kScanCtrlF1), nth(bios::kScanAltF1)};
}

// Indexed by Named. Shift leaves the cursor block's codes as they are.
constexpr std::array<ScanCodes, 22> kScanCodes = {{
    {bios::kScanUp, bios::kScanUp, bios::kScanCtrlUp, bios::kScanAltUp},
    {bios::kScanDown, bios::kScanDown, bios::kScanCtrlDown, bios::kScanAltDown},
    {bios::kScanLeft, bios::kScanLeft, bios::kScanCtrlLeft, bios::kScanAltLeft},
    {bios::kScanRight, bios::kScanRight, bios::kScanCtrlRight, bios::kScanAltRight},
    {bios::kScanHome, bios::kScanHome, bios::kScanCtrlHome, bios::kScanAltHome},
    {bios::kScanEnd, bios::kScanEnd, bios::kScanCtrlEnd, bios::kScanAltEnd},
    {bios::kScanPgUp, bios::kScanPgUp, bios::kScanCtrlPgUp, bios::kScanAltPgUp},
    {bios::kScanPgDn, bios::kScanPgDn, bios::kScanCtrlPgDn, bios::kScanAltPgDn},
    {bios::kScanIns, bios::kScanIns, bios::kScanCtrlIns, bios::kScanAltIns},
    {bios::kScanDel, bios::kScanDel, bios::kScanCtrlDel, bios::kScanAltDel},
    function_key(1),
    function_key(2),
    function_key(3),
    function_key(4),
    function_key(5),
    function_key(6),
    function_key(7),
    function_key(8),
    function_key(9),
    function_key(10),
    {bios::kScanF11, bios::kScanShiftF11, bios::kScanCtrlF11, bios::kScanAltF11},
    {bios::kScanF12, bios::kScanShiftF12, bios::kScanCtrlF12, bios::kScanAltF12},
}};

struct ByFinal {
    char final_byte;
    Named key;
};
struct ByNumber {
    int number;
    Named key;
};

// ESC O x (application cursor keys, F1-F4) and ESC [ x, optionally "1;m" before x.
constexpr std::array<ByFinal, 10> kLetterFinals = {{
    {'A', kUp},
    {'B', kDown},
    {'C', kRight},
    {'D', kLeft},
    {'H', kHome},
    {'F', kEnd},
    {'P', kF1},
    {'Q', kF2},
    {'R', kF3},
    {'S', kF4},
}};

// ESC [ n ~ (xterm, linux console, rxvt; rxvt also ends with ^ $ @ for modifiers).
constexpr std::array<ByNumber, 20> kTildeNumbers = {{
    {1, kHome}, {2, kIns}, {3, kDel}, {4, kEnd}, {5, kPgUp}, {6, kPgDn}, {7, kHome}, {8, kEnd},  {11, kF1},  {12, kF2},
    {13, kF3},  {14, kF4}, {15, kF5}, {17, kF6}, {18, kF7},  {19, kF8},  {20, kF9},  {21, kF10}, {23, kF11}, {24, kF12},
}};

// ESC [ [ x: the linux console's F1-F5.
constexpr std::array<ByFinal, 5> kLinuxFinals = {{
    {'A', kF1},
    {'B', kF2},
    {'C', kF3},
    {'D', kF4},
    {'E', kF5},
}};

// rxvt's modified cursor keys: ESC O a-d with Ctrl, ESC [ a-d with Shift.
constexpr std::array<ByFinal, 4> kRxvtArrows = {{
    {'a', kUp},
    {'b', kDown},
    {'c', kRight},
    {'d', kLeft},
}};

// ESC then a key: Alt held (the terminal sends Meta as an Esc prefix).
struct AltKey {
    char ch;
    std::uint8_t scan;
};
constexpr std::array<AltKey, 42> kAltKeys = {{
    {'q', 16},  {'w', 17},  {'e', 18},    {'r', 19},    {'t', 20},  {'y', 21},   {'u', 22},  {'i', 23},  {'o', 24},
    {'p', 25},  {'a', 30},  {'s', 31},    {'d', 32},    {'f', 33},  {'g', 34},   {'h', 35},  {'j', 36},  {'k', 37},
    {'l', 38},  {'z', 44},  {'x', 45},    {'c', 46},    {'v', 47},  {'b', 48},   {'n', 49},  {'m', 50},  {'1', 120},
    {'2', 121}, {'3', 122}, {'4', 123},   {'5', 124},   {'6', 125}, {'7', 126},  {'8', 127}, {'9', 128}, {'0', 129},
    {'-', 130}, {'=', 131}, {'\x7F', 14}, {'\x08', 14}, {'\r', 28}, {'\t', 165},
}};

// The scan code of a key pressed with Alt, upper case as lower.
std::optional<std::uint8_t> alt_scan(std::uint8_t b) {
    const std::uint8_t lower = (b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + 32) : b;
    for (const AltKey& alt : kAltKeys)
        if (static_cast<std::uint8_t>(alt.ch) == lower) return alt.scan;
    return std::nullopt;
}

// xterm's modifier parameter is 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
enum Modifier : int { kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8 };

template <typename Table, typename Key> auto find(const Table& table, Key key) -> std::optional<Named> {
    for (const auto& entry : table) {
        if constexpr (requires { entry.final_byte; }) {
            if (entry.final_byte == key) return entry.key;
        } else {
            if (entry.number == key) return entry.key;
        }
    }
    return std::nullopt;
}

InputEvent extended(Named key, int modifiers) {
    const ScanCodes& c = kScanCodes[key];
    std::uint8_t scan = c.plain;
    if (modifiers & (kAlt | kMeta))
        scan = c.alt;
    else if (modifiers & kCtrl)
        scan = c.ctrl;
    else if (modifiers & kShift)
        scan = c.shift;
    return InputEvent::of_key({0, scan});
}

InputEvent character(std::uint8_t c) { return InputEvent::of_key({c, 0}); }

// The key a control sequence without marker or intermediate names: ESC [ n ~
// (rxvt: ^ $ @ for Ctrl, Shift, both), ESC [ 1 ; m letter, Shift-Tab.
std::optional<InputEvent> csi_key(const CsiParams& p, char f) {
    const int modifiers = p[1] >= 2 ? p[1] - 1 : 0;
    switch (f) {
    case '~':
    case '^':
    case '$':
    case '@':
        if (auto key = find(kTildeNumbers, int{p[0]})) {
            const int rxvt = f == '^' ? kCtrl : f == '$' ? kShift : f == '@' ? kCtrl | kShift : 0;
            return extended(*key, modifiers | rxvt);
        }
        return std::nullopt;
    case 'Z': return InputEvent::of_key({0, bios::kScanShiftTab});
    default: break;
    }
    if (auto key = find(kLetterFinals, f)) return extended(*key, modifiers);
    if (auto key = find(kRxvtArrows, f)) return extended(*key, kShift);
    return std::nullopt;
}

std::size_t utf8_length(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The first continuation byte of a lead that could start an overlong form, a
// surrogate or a scalar past U+10FFFF is narrower than 0x80-0xBF.
bool utf8_second_fits(std::uint8_t lead, std::uint8_t b) {
    switch (lead) {
    case 0xE0: return b >= 0xA0;
    case 0xED: return b <= 0x9F;
    case 0xF0: return b >= 0x90;
    case 0xF4: return b <= 0x8F;
    default: return true;
    }
}

// What is kept of a sequence: more than any key or wanted reply needs; the
// rest of a longer one is consumed unseen.
constexpr std::size_t kKeptBytes = 64;

enum ByteClass : std::uint8_t {
    c_control, // 0x00-0x1F but BEL and ESC
    c_bel,     // 0x07
    c_escape,  // 0x1B
    c_inter,   // 0x20-0x2F: intermediate bytes
    c_param,   // 0x30-0x3F: digits, ';', ':' and the private markers < = > ?
    c_final,   // 0x40-0x7E
    c_delete,  // 0x7F
    c_tail,    // 0x80-0xBF: UTF-8 continuation bytes
    c_lead,    // 0xC2-0xF4: UTF-8 lead bytes
    c_invalid, // 0xC0, 0xC1, 0xF5-0xFF: never part of UTF-8
    c_count
};

constexpr ByteClass classify(std::uint8_t b) {
    if (b == 0x07) return c_bel;
    if (b == kEsc) return c_escape;
    if (b < 0x20) return c_control;
    if (b < 0x30) return c_inter;
    if (b < 0x40) return c_param;
    if (b < 0x7F) return c_final;
    if (b == 0x7F) return c_delete;
    if (b < 0xC0) return c_tail;
    if (b >= 0xC2 && b <= 0xF4) return c_lead;
    return c_invalid;
}

constexpr auto kClasses = byte_classes<ByteClass>(classify);

} // namespace

enum class KeyDecoder::Action : std::uint8_t {
    none,        // consumed; the sequence goes on (or ended, by the next state)
    plain,       // a key of its own
    latin1,      // a byte that is no UTF-8: its Latin-1 character
    escape,      // a sequence starts
    utf8_lead,   // a UTF-8 character starts
    escape_pair, // the byte after ESC
    collect,     // a parameter or intermediate byte of a control sequence
    csi_final,   // the control sequence is complete
    ss3_final,   // ESC O and its letter
    linux_final, // ESC [ [ and its letter
    mouse,       // one raw byte of an X10 mouse report
    osc_collect, // a byte of an OSC string
    osc_end,     // BEL ends the OSC string
    osc_st,      // the byte after ESC in an OSC string: '\' ends it
    utf8_next,   // a continuation byte
    utf8_cut,    // a UTF-8 character broken off: its bytes are Latin-1, this byte acts anew
    cut,         // the sequence is dropped; this byte acts on its own
};

struct KeyDecoder::Transition {
    Action action;
    State next;
};

KeyDecoder::Transition KeyDecoder::transition(State state, std::uint8_t b) {
    using S = State;
    using A = Action;
    static constexpr Transition key{A::plain, S::ground};
    static constexpr Transition lat{A::latin1, S::ground};
    static constexpr Transition esc{A::escape, S::escape};
    static constexpr Transition lead{A::utf8_lead, S::utf8};
    static constexpr Transition pair{A::escape_pair, S::ground};
    static constexpr Transition cut{A::cut, S::ground};
    static constexpr Transition drop{A::none, S::ground};
    static constexpr Transition param{A::collect, S::csi};
    static constexpr Transition csi{A::csi_final, S::ground};
    static constexpr Transition ss3{A::ss3_final, S::ground};
    static constexpr Transition lnx{A::linux_final, S::ground};
    static constexpr Transition mouse{A::mouse, S::ground};
    static constexpr Transition text{A::osc_collect, S::osc};
    static constexpr Transition bel{A::osc_end, S::ground};
    static constexpr Transition st{A::none, S::osc_escape};
    static constexpr Transition ends{A::osc_st, S::ground};
    static constexpr Transition more{A::utf8_next, S::utf8};
    static constexpr Transition broke{A::utf8_cut, S::ground};

    // clang-format off
    static constexpr Transition kTable[][c_count] = {
        // Columns: control, BEL, ESC, intermediate, parameter, final, DEL, 0x80-0xBF, UTF-8 lead, 0xC0/0xC1/0xF5-0xFF.
        /* ground */     {key,   key,   esc,   key,   key,   key,   key,   lat,   lead,  lat},
        /* escape */     {pair,  pair,  pair,  pair,  pair,  pair,  pair,  pair,  pair,  pair},
        /* ss3 */        {cut,   cut,   cut,   drop,  drop,  ss3,   cut,   cut,   cut,   cut},
        /* csi */        {cut,   cut,   cut,   param, param, csi,   cut,   cut,   cut,   cut},
        /* linux_fkey */ {cut,   cut,   cut,   drop,  drop,  lnx,   cut,   cut,   cut,   cut},
        /* mouse_x10 */  {mouse, mouse, mouse, mouse, mouse, mouse, mouse, mouse, mouse, mouse},
        /* osc */        {cut,   bel,   st,    text,  text,  text,  text,  text,  text,  text},
        /* osc_escape */ {ends,  ends,  ends,  ends,  ends,  ends,  ends,  ends,  ends,  ends},
        /* utf8 */       {broke, broke, broke, broke, broke, broke, broke, more,  broke, broke},
    };
    // clang-format on
    return kTable[static_cast<std::size_t>(state)][kClasses[b]];
}

void KeyDecoder::feed(std::span<const std::uint8_t> bytes, std::uint64_t now_ms, std::vector<InputEvent>& out) {
    timeout(now_ms, out);
    now_ = now_ms;
    for (std::uint8_t b : bytes)
        byte(b, out);
}

std::optional<std::uint64_t> KeyDecoder::deadline() const {
    switch (state_) {
    case State::ground: return std::nullopt;
    case State::escape:
    case State::ss3:
    case State::linux_fkey:
    case State::utf8: return pending_since_ + kEscTimeoutMs;
    case State::csi:
        // ESC [ alone may still be Esc and '[' typed; with more it is a sequence.
        return pending_since_ + (csi_.empty() ? kEscTimeoutMs : kReplyTimeoutMs);
    case State::mouse_x10:
    case State::osc:
    case State::osc_escape: return pending_since_ + kReplyTimeoutMs;
    }
    return std::nullopt;
}

void KeyDecoder::timeout(std::uint64_t now_ms, std::vector<InputEvent>& out) {
    if (const auto due = deadline(); due && now_ms >= *due) resolve(out);
}

void KeyDecoder::resolve(std::vector<InputEvent>& out) {
    // What a sequence cut short by the wait was: Esc alone, Esc and then a key,
    // the Latin-1 characters of a lone UTF-8 lead; anything longer is dropped.
    const State was = state_;
    state_ = State::ground;
    if (was == State::utf8) return utf8_broken(out);
    if (pending_ == "\x1B") {
        out.push_back(character(kEsc));
    } else if (pending_ == "\x1B[") {
        out.push_back(character(kEsc));
        out.push_back(character('['));
    } else if (pending_ == "\x1BO") {
        out.push_back(InputEvent::of_key({0, *alt_scan('o')}));
    }
    pending_.clear();
}

void KeyDecoder::start(State state, std::uint8_t b) {
    state_ = state;
    pending_.assign(1, static_cast<char>(b));
    pending_since_ = now_;
    overflow_ = false;
}

void KeyDecoder::collect(std::uint8_t b) {
    if (pending_.size() < kKeptBytes)
        pending_.push_back(static_cast<char>(b));
    else
        overflow_ = true;
}

void KeyDecoder::byte(std::uint8_t b, std::vector<InputEvent>& out) {
    const Transition t = transition(state_, b);
    state_ = t.next;
    switch (t.action) {
    case Action::none: break;
    case Action::plain: plain(b, out); break;
    case Action::latin1: latin1(b, out); break;
    case Action::escape: start(State::escape, b); break;
    case Action::utf8_lead: start(State::utf8, b); break;
    case Action::escape_pair: escape_pair(b, out); break;
    case Action::collect:
        // rxvt ends a Shift key with '$' (ESC [ 3 $); in a reply (ESC [ ? 2026 ; 2 $ y) it is an intermediate.
        if (b == '$' && csi_.count() == 1 && csi_.marker() == 0 && csi_.intermediates() == 0 && !csi_.malformed()) {
            state_ = State::ground;
            return finish_csi(b, out);
        }
        collect(b);
        csi_.add(b);
        break;
    case Action::csi_final: finish_csi(b, out); break;
    case Action::ss3_final: finish_ss3(b, out); break;
    case Action::linux_final:
        if (auto key = find(kLinuxFinals, static_cast<char>(b))) out.push_back(extended(*key, 0));
        break;
    case Action::mouse:
        if (--mouse_bytes_left_ > 0) state_ = State::mouse_x10;
        break;
    case Action::osc_collect: collect(b); break;
    case Action::osc_end: finish_osc(out); break;
    case Action::osc_st:
        if (b == '\\') return finish_osc(out);
        // ESC and another byte: the string was cut, and a new sequence starts.
        start(State::escape, kEsc);
        byte(b, out);
        break;
    case Action::utf8_next: utf8_continue(b, out); break;
    case Action::utf8_cut:
        utf8_broken(out);
        byte(b, out);
        break;
    case Action::cut:
        pending_.clear();
        byte(b, out);
        break;
    }
}

void KeyDecoder::plain(std::uint8_t b, std::vector<InputEvent>& out) {
    pending_.clear();
    if (b == bios::kCtrlC) return out.push_back(InputEvent::ctrl_break());
    if (b == 0x00) return out.push_back(InputEvent::of_key({0, bios::kScanCtrl2}));
    if (b == 0x7F) return out.push_back(character(bios::kBackspace));
    // A bare line feed is Enter: tmux sends it for the keypad's Enter key, and
    // pasted lines end with it; typed into a field it would only move the cursor.
    if (b == '\n') return out.push_back(character(bios::kEnter));
    out.push_back(character(b));
}

void KeyDecoder::latin1(std::uint8_t b, std::vector<InputEvent>& out) {
    // Latin-1 is the first 256 scalars; C1 controls and the characters CP437 lacks are dropped.
    if (const auto cp = unicode_to_cp437(b); cp && *cp >= 0x80) out.push_back(character(*cp));
}

void KeyDecoder::escape_pair(std::uint8_t b, std::vector<InputEvent>& out) {
    switch (b) {
    case '[':
        state_ = State::csi;
        csi_.clear();
        return collect(b);
    case 'O': state_ = State::ss3; return collect(b);
    case ']': state_ = State::osc; return collect(b);
    case 'P':
        if (!rendition_reports_expected_) break;
        state_ = State::osc;
        return collect(b);
    case '_':
        if (!graphics_answer_expected_) break;
        state_ = State::osc;
        return collect(b);
    default: break;
    }
    pending_.clear();
    if (const auto scan = alt_scan(b)) return out.push_back(InputEvent::of_key({0, *scan}));
    out.push_back(character(kEsc));
    byte(b, out);
}

void KeyDecoder::finish_ss3(std::uint8_t b, std::vector<InputEvent>& out) {
    pending_.clear();
    if (auto key = find(kLetterFinals, static_cast<char>(b))) return out.push_back(extended(*key, 0));
    if (auto key = find(kRxvtArrows, static_cast<char>(b))) return out.push_back(extended(*key, kCtrl));
    if (b == 'M') return out.push_back(character(bios::kEnter)); // keypad Enter
}

void KeyDecoder::finish_csi(std::uint8_t final_byte, std::vector<InputEvent>& out) {
    const char f = static_cast<char>(final_byte);
    if (csi_.empty()) {
        if (f == '[') return void(state_ = State::linux_fkey);
        if (f == 'M') { // X10 mouse report: button, column and row follow as raw bytes
            state_ = State::mouse_x10;
            mouse_bytes_left_ = 3;
            return;
        }
    }
    // A sequence longer than what is kept, a number longer than any key's or
    // reply's, a ':' or a marker out of place.
    const bool odd = overflow_ || csi_.saturated() || csi_.has_subs() || csi_.malformed();
    pending_.clear();
    if (const auto reply = reply_of(f)) return out.push_back(InputEvent::of_reply(*reply));
    // Everything else with a marker, an intermediate or an odd byte is a reply
    // or a mouse report (SGR ESC [ < ... M or m, urxvt ESC [ b ; x ; y M): consumed.
    if (csi_.marker() != 0 || csi_.intermediates() != 0 || odd || f == 'M' || f == 'm') return;
    if (const auto key = csi_key(csi_, f)) out.push_back(*key);
}

std::optional<TerminalReply> KeyDecoder::reply_of(char f) {
    const CsiParams& p = csi_;
    if (f == 'R' && p.intermediates() == 0 && (p.marker() == 0 || p.marker() == '?')) {
        // A cursor position report, unless it can only be F3 with a modifier:
        // row 1 with a modifier's number, while no report is expected.
        const int row = p[0], col = p[1];
        const bool modified_f3 = p.marker() == 0 && p.count() == 2 && row == 1 && col >= 2 && col <= 16;
        if (!modified_f3 || cursor_reports_expected_ > 0) {
            if (cursor_reports_expected_ > 0) --cursor_reports_expected_;
            return TerminalReply{
                .kind = TerminalReply::Kind::cursor_position, .row = std::max(row, 1), .col = std::max(col, 1)};
        }
    }
    if (f == 'c' && (p.marker() == '?' || p.marker() == '>')) {
        cursor_reports_expected_ = 0;
        rendition_reports_expected_ = graphics_answer_expected_ = false;
        TerminalReply reply{.kind = TerminalReply::Kind::device_attributes};
        // The primary answer's first parameter is the terminal's class; the rest are its attributes.
        for (std::size_t i = 1; p.marker() == '?' && i < p.count(); ++i)
            reply.sixel = reply.sixel || p[i] == 4;
        return reply;
    }
    if (f == 't' && p.marker() == 0 && p.intermediates() == 0 && p.count() == 3 && p[0] == 6)
        return TerminalReply{.kind = TerminalReply::Kind::cell_size, .row = p[1], .col = p[2]};
    if (f == 'y' && p.intermediates() != 0)
        return TerminalReply{.kind = TerminalReply::Kind::mode_report, .mode = p[0], .mode_state = p[1]};
    return std::nullopt;
}

namespace {

// One colour component of an answer: 1 to 4 hexadecimal digits, scaled to 16 bits.
std::optional<std::uint16_t> hex_component(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(d);
    }
    const unsigned full = (1u << (4 * digits.size())) - 1;
    return static_cast<std::uint16_t>(value * 65535u / full);
}

std::optional<int> decimal(std::string_view digits) {
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    int v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// ESC ] 4 ; index ; rgb:R/G/B: a palette colour.
std::optional<TerminalReply> palette_reply(std::string_view body) {
    if (!body.starts_with("4;")) return std::nullopt;
    body.remove_prefix(2);
    const auto semicolon = body.find(';');
    if (semicolon == std::string_view::npos) return std::nullopt;
    const auto index = decimal(body.substr(0, semicolon));
    std::string_view spec = body.substr(semicolon + 1);
    if (!index || *index > 255 || !spec.starts_with("rgb:")) return std::nullopt;
    spec.remove_prefix(4);
    const auto slash1 = spec.find('/');
    const auto slash2 = slash1 == std::string_view::npos ? slash1 : spec.find('/', slash1 + 1);
    if (slash2 == std::string_view::npos) return std::nullopt;
    const auto r = hex_component(spec.substr(0, slash1));
    const auto g = hex_component(spec.substr(slash1 + 1, slash2 - slash1 - 1));
    const auto b = hex_component(spec.substr(slash2 + 1));
    if (!r || !g || !b) return std::nullopt;
    return TerminalReply{
        .kind = TerminalReply::Kind::palette_colour, .colour_index = *index, .red = *r, .green = *g, .blue = *b};
}

// ESC P 1 $ r, the SGR parameters in effect and m; ESC P 0 $ r: the request is not known.
std::optional<TerminalReply> rendition_reply(std::string_view body) {
    TerminalReply reply{.kind = TerminalReply::Kind::rendition_report};
    if (body == "0$r") return reply;
    if (!body.starts_with("1$r") || !body.ends_with('m')) return std::nullopt;
    body = body.substr(3, body.size() - 4);
    // Fields split at ';' and ':' (an empty one as -1): 38;2;r;g;b, 38:2:r:g:b
    // and 38:2::r:g:b (an empty colour space) all name a 24-bit foreground.
    std::vector<int> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = body.find_first_of(";:", start);
        const std::string_view field = body.substr(start, end - start);
        fields.push_back(field.empty() ? -1 : decimal(field).value_or(-2));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (std::size_t i = 0; i + 4 < fields.size(); ++i) {
        if (fields[i] != 38 || fields[i + 1] != 2) continue;
        const std::size_t at = fields[i + 2] == -1 && i + 5 < fields.size() ? i + 3 : i + 2;
        const int r = fields[at], g = fields[at + 1], b = fields[at + 2];
        if (r >= 0 && r < 256 && g >= 0 && g < 256 && b >= 0 && b < 256) {
            reply.rgb_foreground = true;
            reply.red = static_cast<std::uint16_t>(r);
            reply.green = static_cast<std::uint16_t>(g);
            reply.blue = static_cast<std::uint16_t>(b);
        }
        break;
    }
    return reply;
}

// ESC _ G keys ; message: the answer to the graphics query (image 31), OK or an error's text.
std::optional<TerminalReply> graphics_reply(std::string_view body) {
    if (!body.starts_with('G')) return std::nullopt;
    const auto semicolon = body.find(';');
    const std::string_view keys = body.substr(1, semicolon == std::string_view::npos ? body.size() : semicolon - 1);
    bool ours = false;
    for (std::size_t start = 0; start <= keys.size();) {
        const std::size_t end = std::min(keys.find(',', start), keys.size());
        ours = ours || keys.substr(start, end - start) == "i=31";
        start = end + 1;
    }
    if (!ours) return std::nullopt;
    return TerminalReply{.kind = TerminalReply::Kind::graphics_answer,
                         .graphics_ok = semicolon != std::string_view::npos && body.substr(semicolon + 1) == "OK"};
}

} // namespace

void KeyDecoder::finish_osc(std::vector<InputEvent>& out) {
    // A palette colour, a rendition report or a graphics answer; other strings are consumed.
    if (!overflow_) {
        const std::string_view text = pending_;
        const std::string_view body = text.substr(2);
        const auto reply = text[1] == 'P'   ? rendition_reply(body)
                           : text[1] == '_' ? graphics_reply(body)
                                            : palette_reply(body);
        if (reply) out.push_back(InputEvent::of_reply(*reply));
    }
    pending_.clear();
}

void KeyDecoder::utf8_continue(std::uint8_t b, std::vector<InputEvent>& out) {
    const auto lead = static_cast<std::uint8_t>(pending_[0]);
    if (pending_.size() == 1 && !utf8_second_fits(lead, b)) {
        utf8_broken(out);
        return byte(b, out);
    }
    pending_.push_back(static_cast<char>(b));
    if (pending_.size() < utf8_length(lead)) return;
    std::string_view text = pending_;
    const auto scalar = next_utf8(text);
    pending_.clear();
    state_ = State::ground;
    if (!scalar) return;
    // Only bytes 0x80-0xFF: a typed glyph of the control range must not act as a control key.
    if (const auto cp = unicode_to_cp437(*scalar); cp && *cp >= 0x80) out.push_back(character(*cp));
}

void KeyDecoder::utf8_broken(std::vector<InputEvent>& out) {
    const std::string bytes = std::move(pending_);
    pending_.clear();
    state_ = State::ground;
    for (char c : bytes)
        latin1(static_cast<std::uint8_t>(c), out);
}

} // namespace vok
