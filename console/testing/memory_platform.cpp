// The scripted test machine and the screen dumps used by golden screens.
#include "testing/memory_platform.h"

#include "cp437.h"

#include <algorithm>

namespace vok {

void MemoryPlatform::type(std::string_view keys) {
    for (char c : keys)
        press({static_cast<std::uint8_t>(c), 0});
}

void MemoryPlatform::type_utf8(std::string_view text) { type(utf8_to_cp437(text)); }

// Events are taken strictly from the front, so a timed key queued behind an untimed one is not
// seen until that one has been consumed.
void MemoryPlatform::press(BiosKey key) { script_.push_back({false, key, std::nullopt}); }

void MemoryPlatform::press_break() { script_.push_back({true, {}, std::nullopt}); }

void MemoryPlatform::press_at(std::uint64_t at_ms, BiosKey key) { script_.push_back({false, key, at_ms}); }

void MemoryPlatform::present(const Frame& frame) {
    ++presents;
    picture_presents += frame.picture ? 1 : 0;
}

// A timeout of 0 only looks, and a negative one waits without limit. Any wait on an empty script
// throws, even one with a finite timeout, so a test cannot hang.
std::optional<BiosKey> MemoryPlatform::next_key(int timeout_ms) {
    const bool waits = timeout_ms != 0;
    if (script_.empty()) {
        if (waits) throw KeysExhausted();
        return std::nullopt;
    }
    const Event e = script_.front();
    if (!e.at_ms && !waits) return std::nullopt;
    // With the clock at 100 and a timeout of 50, a key due at 130 moves the clock to 130 and is
    // returned; one due at 200 moves it to 150 and stays queued.
    if (e.at_ms && *e.at_ms > clock_ms) {
        const std::uint64_t limit = clock_ms + static_cast<std::uint64_t>(std::max(timeout_ms, 0));
        if (timeout_ms >= 0 && *e.at_ms > limit) {
            clock_ms = limit;
            return std::nullopt;
        }
        clock_ms = *e.at_ms;
    }
    script_.pop_front();
    // A break ends even an unlimited wait with no key, so the caller needs take_break to tell it
    // from a timeout.
    if (e.is_break) {
        break_pending_ = true;
        return std::nullopt;
    }
    return e.key;
}

bool MemoryPlatform::take_break() {
    const bool was = break_pending_;
    break_pending_ = false;
    return was;
}

// Timed keys and breaks still in the script go too, but a break already pending stays for
// take_break.
void MemoryPlatform::drop_keys() { script_.clear(); }

int MemoryPlatform::write_stdout(std::span<const std::uint8_t> bytes) {
    // On an error nothing is captured.
    if (stdout_error != 0) return stdout_error;
    stdout_bytes.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return 0;
}

std::string row_text(const Machine& machine, int row, int from, int to) {
    std::string out;
    for (int col = from; col <= to; ++col)
        append_utf8(out, cp437_to_unicode(machine.cell(col, row).ch));
    return out;
}

std::string screen_text(const Machine& machine, int first_row, int last_row) {
    std::string out;
    for (int row = first_row; row <= last_row; ++row) {
        out += row_text(machine, row);
        out += '\n';
    }
    return out;
}

std::string screen_attrs(const Machine& machine, int first_row, int last_row) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int row = first_row; row <= last_row; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const auto a = machine.cell(col, row).attr;
            // High four bits first: 0x1F gives "1F".
            out += kHex[a >> 4];
            out += kHex[a & 15];
        }
        out += '\n';
    }
    return out;
}

} // namespace vok
