// The in-memory machine for tests: a script of keys and Ctrl-Breaks, a virtual
// clock that delays advance without sleeping, logs of tones and DAC writes,
// captured standard output, and the screen read back as UTF-8 text plus an
// attribute layer for literal golden screens.
#pragma once

#include "platform.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// Thrown when the program waits for a key the script does not hold.
struct KeysExhausted : std::runtime_error {
    KeysExhausted() : std::runtime_error("the key script ran out") {}
};

struct ToneEvent {
    std::uint64_t at_ms = 0;
    std::uint16_t divisor = 0; // 0: tone off
    bool operator==(const ToneEvent&) const = default;
};

struct DacWrite {
    std::uint8_t index = 0;
    Rgb6 value;
};

class MemoryPlatform : public Platform {
public:
    // Script: each byte of `keys` is a key with that character code. A key of
    // the script is typed when the program waits for one, so a look at the
    // keyboard that does not wait finds none of them.
    void type(std::string_view keys);
    // UTF-8 text, each character typed as its CP437 byte.
    void type_utf8(std::string_view text);
    void press(BiosKey key);
    void press_extended(std::uint8_t scan) { press({0, scan}); }
    void press_break();
    // A key typed at `at_ms` on the virtual clock, whatever the program is
    // doing then; a wait for a key that comes later moves the clock to it.
    void press_at(std::uint64_t at_ms, BiosKey key);
    // A Ctrl-Break that arrives at once, outside any key read (as SIGINT would).
    void break_now() { break_pending_ = true; }
    std::size_t keys_left() const { return script_.size(); }

    // Configuration of the machine at start.
    int rows = 25;
    int terminal_rows = 0; // a terminal's height the display shows at once; 0: every row
    std::uint8_t start_attr = 0x07;
    bool stdout_display = false;
    int stdout_error = 0;  // errno that write_stdout reports, 0 for success
    bool pictures = false; // the display shows images

    // What the program did.
    std::uint64_t clock_ms = 0;
    std::vector<ToneEvent> tones;
    int bells = 0;
    std::vector<DacWrite> dac_log;
    std::string stdout_bytes;
    int presents = 0;
    int picture_presents = 0; // frames that asked for the art as a picture

    void present(const Frame& frame) override;
    std::optional<BiosKey> next_key(int timeout_ms) override;
    bool take_break() override;
    void drop_keys() override;
    std::uint64_t now_ms() override { return clock_ms; }
    void sleep_ms(std::uint32_t ms) override { clock_ms += ms; }
    void tone_on(std::uint16_t divisor) override { tones.push_back({clock_ms, divisor}); }
    void tone_off() override { tones.push_back({clock_ms, 0}); }
    void bell() override { ++bells; }
    void dac_written(std::uint8_t index, Rgb6 value) override { dac_log.push_back({index, value}); }
    int startup_rows() override { return rows; }
    int shown_rows(int text_rows) override {
        return terminal_rows > 0 ? std::min(terminal_rows, text_rows) : text_rows;
    }
    std::uint8_t startup_attr() override { return start_attr; }
    bool shows_pictures() override { return pictures; }
    bool stdout_is_display() override { return stdout_display; }
    int write_stdout(std::span<const std::uint8_t> bytes) override;

private:
    struct Event {
        bool is_break = false;
        BiosKey key;
        std::optional<std::uint64_t> at_ms; // none: typed when the program waits
    };
    std::deque<Event> script_;
    bool break_pending_ = false;
};

// Rows first..last of the screen as UTF-8, one line per row, each ended by '\n'.
std::string screen_text(const Machine& machine, int first_row = 1, int last_row = 25);
// The same rows as attributes, two hex digits per cell, one line per row.
std::string screen_attrs(const Machine& machine, int first_row = 1, int last_row = 25);
// One row's cells from..to as UTF-8 (columns 1-based, inclusive).
std::string row_text(const Machine& machine, int row, int from = 1, int to = 80);

} // namespace vok
