// The decoder's tables: which escape sequence names which key, and the BIOS
// scan codes of every extended key alone and with Shift, Ctrl or Alt.
#include "key_decoder.h"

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

// Indexed by Named. Shift leaves the cursor block's codes as they are.
constexpr std::array<ScanCodes, 22> kScanCodes = {{
    {72, 72, 141, 152},   {80, 80, 145, 160},   {75, 75, 115, 155}, {77, 77, 116, 157}, {71, 71, 119, 151},
    {79, 79, 117, 159},   {73, 73, 132, 153},   {81, 81, 118, 161}, {82, 82, 146, 162}, {83, 83, 147, 163},
    {59, 84, 94, 104},    {60, 85, 95, 105},    {61, 86, 96, 106},  {62, 87, 97, 107},  {63, 88, 98, 108},
    {64, 89, 99, 109},    {65, 90, 100, 110},   {66, 91, 101, 111}, {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},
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

KeyEvent extended(Named key, int modifiers) {
    const ScanCodes& c = kScanCodes[key];
    std::uint8_t scan = c.plain;
    if (modifiers & (kAlt | kMeta))
        scan = c.alt;
    else if (modifiers & kCtrl)
        scan = c.ctrl;
    else if (modifiers & kShift)
        scan = c.shift;
    return {{0, scan}};
}

KeyEvent character(std::uint8_t c) { return {{c, 0}}; }

std::size_t utf8_length(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

constexpr std::size_t kLongestSequence = 32;

} // namespace

void KeyDecoder::feed(std::span<const std::uint8_t> bytes, std::uint64_t now_ms, std::vector<KeyEvent>& out) {
    timeout(now_ms, out);
    for (std::uint8_t b : bytes) {
        if (pending_.empty()) pending_since_ = now_ms;
        byte(b, out);
    }
}

std::optional<std::uint64_t> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return pending_since_ + kEscTimeoutMs;
}

void KeyDecoder::timeout(std::uint64_t now_ms, std::vector<KeyEvent>& out) {
    if (const auto due = deadline(); due && now_ms >= *due) resolve(out);
}

void KeyDecoder::resolve(std::vector<KeyEvent>& out) {
    // What a sequence cut short by the wait was: Esc alone, or Esc and then a key.
    if (pending_ == "\x1B") {
        out.push_back(character(kEsc));
    } else if (pending_ == "\x1B[") {
        out.push_back(character(kEsc));
        out.push_back(character('['));
    } else if (pending_ == "\x1BO") {
        out.push_back({{0, 24}}); // Alt-O
    }
    pending_.clear();
}

void KeyDecoder::byte(std::uint8_t b, std::vector<KeyEvent>& out) {
    if (pending_.empty()) return plain(b, out);

    if (static_cast<std::uint8_t>(pending_[0]) != kEsc) {
        if ((b & 0xC0) != 0x80) {
            pending_.clear(); // a broken character is dropped
            return plain(b, out);
        }
        pending_.push_back(static_cast<char>(b));
        if (pending_.size() == utf8_length(static_cast<std::uint8_t>(pending_[0]))) finish_utf8(out);
        return;
    }

    if (pending_.size() == 1) return escape_pair(b, out);

    if (pending_[1] == 'O') {
        pending_.clear();
        if (auto key = find(kLetterFinals, static_cast<char>(b))) return out.push_back(extended(*key, 0));
        if (auto key = find(kRxvtArrows, static_cast<char>(b))) return out.push_back(extended(*key, kCtrl));
        if (b == 'M') return out.push_back(character('\r')); // keypad Enter
        if (b < 0x20) plain(b, out);
        return;
    }

    // CSI: ESC [ parameters intermediates final.
    if (pending_ == "\x1B[" && b == '[') return pending_.push_back('[');
    if (pending_ == "\x1B[[") {
        pending_.clear();
        if (auto key = find(kLinuxFinals, static_cast<char>(b))) out.push_back(extended(*key, 0));
        return;
    }
    // rxvt ends a Shift key with '$'; in a private reply (ESC [ ? ... $ y) it is an intermediate.
    const bool private_reply = pending_.size() > 2 && pending_[2] == '?';
    if ((b == '$' && !private_reply) || (b >= 0x40 && b <= 0x7E)) return finish_csi(b, out);
    if (b >= 0x20 && b <= 0x3F) {
        pending_.push_back(static_cast<char>(b));
        if (pending_.size() > kLongestSequence) pending_.clear(); // no key is that long
        return;
    }
    pending_.clear(); // a control byte cuts the sequence; it counts on its own
    plain(b, out);
}

void KeyDecoder::plain(std::uint8_t b, std::vector<KeyEvent>& out) {
    if (b == 0x03) return out.push_back({{}, true}); // Ctrl-C is Ctrl-Break
    if (b == 0x00) return out.push_back({{0, 3}});   // Ctrl-@
    if (b == kEsc || utf8_length(b) != 0) {
        pending_.assign(1, static_cast<char>(b));
        return;
    }
    if (b == 0x7F) return out.push_back(character(8));
    // A bare line feed is Enter: tmux sends it for the keypad's Enter key, and
    // pasted lines end with it; typed into a field it would only move the cursor.
    if (b == '\n') return out.push_back(character('\r'));
    if (b < 0x80) out.push_back(character(b));
    // Other bytes above 0x7F are not UTF-8 leads: dropped.
}

void KeyDecoder::escape_pair(std::uint8_t b, std::vector<KeyEvent>& out) {
    if (b == '[' || b == 'O') return pending_.push_back(static_cast<char>(b));
    const std::uint8_t lower = (b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + 32) : b;
    for (const AltKey& alt : kAltKeys) {
        if (static_cast<std::uint8_t>(alt.ch) == lower) {
            pending_.clear();
            return out.push_back({{0, alt.scan}});
        }
    }
    pending_.clear();
    out.push_back(character(kEsc));
    byte(b, out);
}

void KeyDecoder::finish_csi(std::uint8_t final_byte, std::vector<KeyEvent>& out) {
    const std::string_view body = std::string_view(pending_).substr(2);
    int params[2] = {0, 0};
    int count = 0;
    bool plain_params = true;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            if (count == 0) count = 1;
            if (count > 2) continue; // parameters past the modifier do not name keys
            int& p = params[count - 1];
            // No key has a number that long; stop before it could overflow.
            if (p > 9999) {
                plain_params = false;
                continue;
            }
            p = p * 10 + (c - '0');
        } else if (c == ';') {
            count = count == 0 ? 2 : count + 1;
        } else {
            plain_params = false; // private replies, mouse reports: not keys
        }
    }
    pending_.clear();
    if (!plain_params) return;
    const int modifiers = params[1] >= 2 ? params[1] - 1 : 0;
    const char f = static_cast<char>(final_byte);

    switch (f) {
    case '~':
    case '^':
    case '$':
    case '@':
        if (auto key = find(kTildeNumbers, params[0])) {
            const int rxvt = f == '^' ? kCtrl : f == '$' ? kShift : f == '@' ? kCtrl | kShift : 0;
            out.push_back(extended(*key, modifiers | rxvt));
        }
        return;
    case 'Z': out.push_back({{0, 15}}); return; // Shift-Tab
    case 'R':
        // A cursor position report that came after the start-up wait; F3 with a
        // modifier has 1 there.
        if (params[0] >= 2) return;
        break;
    default: break;
    }
    if (auto key = find(kLetterFinals, f)) return out.push_back(extended(*key, modifiers));
    if (auto key = find(kRxvtArrows, f)) return out.push_back(extended(*key, kShift));
}

void KeyDecoder::finish_utf8(std::vector<KeyEvent>& out) {
    std::string_view text = pending_;
    const auto scalar = next_utf8(text);
    pending_.clear();
    if (!scalar) return;
    // Only bytes 0x80-0xFF: a typed glyph of the control range must not act as a control key.
    if (const auto cp = unicode_to_cp437(*scalar); cp && *cp >= 0x80) out.push_back(character(*cp));
}

} // namespace vok
