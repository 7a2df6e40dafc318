// The palette fader: a saved copy of DAC registers 0-63 (zeros until the first
// fade_out) and 64-step fades between black and that copy, 10 ms a step.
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
    Console& console_;
    std::array<Rgb6, 64> saved_{};
};

} // namespace vok
