// The palette fader: a saved copy of DAC registers 0-63 (zeros until the first
// fade_out) and fades between black and that copy over 64 levels, 10 ms a
// level on the platform's clock. A fade follows the clock: when a frame takes
// longer than its 10 ms the levels whose time has passed are skipped, so a fade
// lasts about 640 ms however slow the display; the last level is always drawn.
// A screen that shows nothing in the faded colours (all black, or drawn only
// in colours that are black) looks the same at every level: its fade is the
// last level alone and takes no time, fade_out still saving the palette.
#pragma once

#include "console.h"

#include <array>
#include <cstdint>

namespace vok {

class PaletteFader {
public:
    explicit PaletteFader(Console& console) : console_(console) {}

    void fade_to_level(std::uint8_t level);
    void fade_out();
    void fade_in();
    const std::array<Rgb6, 64>& saved_palette() const { return saved_; }

private:
    // Steps through the levels, down to black or up to the saved copy, as the clock allows.
    void fade(bool out);

    Console& console_;
    std::array<Rgb6, 64> saved_{};
};

} // namespace vok
