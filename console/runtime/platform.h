// The one seam between the emulated PC and the world: a display that shows
// frames (the machine, and while a file is shown its art), a key source of
// BIOS key codes with Ctrl-Break, a clock, a tone, and the standard output
// channel. A real terminal and an in-memory machine for tests implement it;
// nothing else in the programs touches the outside.
#pragma once

#include "art_window.h"
#include "machine/machine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vok {

// A BIOS key: a character code, or 0 with the scan code of a key that has none.
struct BiosKey {
    std::uint8_t ascii = 0;
    std::uint8_t scan = 0;
    constexpr bool operator==(const BiosKey&) const = default;
};

// What the display is to show: the machine, and while a file is shown the art
// window, drawn in place of the cells at the art's width and exact colours,
// as text or, when `picture` and the display shows images, as an image of
// the same window. It refers to the program's own state and is valid only
// during the call it is passed to: a display that needs it later keeps a copy.
struct Frame {
    Frame(const Machine& m, const ArtWindow* a = nullptr, bool p = false) : machine(m), art(a), picture(p) {}
    const Machine& machine;
    const ArtWindow* art;
    bool picture;

    // The 16 attribute colours as the frame shows them: through the DAC, so
    // fades show, unless the art has a palette of its own.
    std::array<Rgb8, 16> attribute_colours() const {
        if (art != nullptr && art->canvas->palette != kVgaAttributePalette) return art->canvas->palette;
        std::array<Rgb8, 16> rgb{};
        for (int i = 0; i < 16; ++i)
            rgb[static_cast<std::size_t>(i)] = to_rgb8(machine.dac[Machine::dac_index_of_colour(i)]);
        return rgb;
    }
};

class Platform {
public:
    virtual ~Platform() = default;

    // Brings the display up to date with the frame. Called before every wait
    // and at the end; an implementation draws only what changed.
    virtual void present(const Frame& frame) = 0;

    // The next key, waiting at most timeout_ms (negative: without limit).
    // nullopt when the time ran out or a Ctrl-Break arrived (see take_break).
    virtual std::optional<BiosKey> next_key(int timeout_ms) = 0;
    // True once for each Ctrl-Break that arrived (Ctrl-C typed or SIGINT).
    virtual bool take_break() = 0;
    // Drops every key waiting in the keyboard buffer.
    virtual void drop_keys() = 0;

    // Milliseconds on a monotonic clock that stands still while the program is
    // suspended (Ctrl-Z until fg), so a wait goes on where it stopped.
    virtual std::uint64_t now_ms() = 0;
    // Waits without busy looping; keys arriving meanwhile are kept.
    virtual void sleep_ms(std::uint32_t ms) = 0;

    // Speaker: a tone with the timer divisor (1193181 div hz), or silence.
    virtual void tone_on(std::uint16_t divisor) = 0;
    virtual void tone_off() = 0;
    // The standard beep of BEL.
    virtual void bell() = 0;

    // Called for every DAC register write; a test machine logs them.
    virtual void dac_written(std::uint8_t index, Rgb6 value) {
        (void)index;
        (void)value;
    }

    // Whether the display draws the art window as an image when a frame asks.
    virtual bool shows_pictures() { return false; }

    // The row count the display starts in (25, or 50 on a tall display).
    virtual int startup_rows() = 0;
    // How many of the text mode's `rows` the display shows at once: all of
    // them, or on a shorter terminal its height, the view following the cursor.
    virtual int shown_rows(int rows) { return rows; }
    // The attribute of the cell under the cursor at start (0x07 when unknown).
    virtual std::uint8_t startup_attr() = 0;

    // True when standard output is the display itself: what the program writes
    // there is then interpreted by the console's ANSI driver into cell memory.
    virtual bool stdout_is_display() = 0;
    // Writes bytes to standard output as they are; returns 0 or an errno value.
    virtual int write_stdout(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace vok
