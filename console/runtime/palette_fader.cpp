// Fades of DAC registers 0-63 between black and the copy saved by the last
// fade_out. Each component is scaled in unsigned 16-bit arithmetic, the
// quotient's low byte written; registers 64-255 are never touched. Step k of a
// fade is due k * 10 ms after its start; each step is shown, then the fade
// waits for the next one's time, or goes on at once with the latest step due
// when showing took longer (but never repeats a step). A fade of a screen
// that shows nothing is only its last step.
#include "palette_fader.h"

#include "machine/cell.h"

#include <algorithm>

namespace vok {
namespace {

constexpr std::size_t kRegisters = 64;
constexpr std::uint8_t kFullLevel = 63;
constexpr std::uint64_t kStepMs = 10;

std::uint8_t scaled(std::uint8_t level, std::uint8_t component) {
    const auto product = static_cast<std::uint16_t>(level * component);
    return static_cast<std::uint8_t>(product / kFullLevel);
}

// True when every cell of the screen shows only black in `palette`: its
// background, and its foreground where the glyph has one. A fade between
// black and that palette then changes nothing that can be seen.
bool shows_nothing(const Machine& machine, const std::array<Rgb6, kRegisters>& palette) {
    const auto black = [&palette](int colour) { return palette[Machine::dac_index_of_colour(colour)] == Rgb6{}; };
    const std::uint8_t bg_bits = machine.ice_colours ? 0xF0 : 0x70;
    for (int row = 1; row <= machine.rows(); ++row)
        for (int col = 1; col <= kColumns; ++col) {
            const auto [glyph, attr] = machine.cell(col, row);
            const bool blank = glyph == 0x00 || glyph == 0x20 || glyph == 0xFF;
            if (!black((attr & bg_bits) >> 4) || (!blank && !black(attr_foreground(attr)))) return false;
        }
    return true;
}

} // namespace

void PaletteFader::fade_to_level(std::uint8_t level) {
    for (std::size_t i = 0; i < kRegisters; ++i) {
        const Rgb6 saved = saved_[i];
        console_.dac_write(static_cast<std::uint8_t>(i),
                           {scaled(level, saved.r), scaled(level, saved.g), scaled(level, saved.b)});
    }
}

void PaletteFader::fade(bool out) {
    if (shows_nothing(console_.machine(), saved_)) {
        fade_to_level(out ? 0 : kFullLevel);
        return;
    }
    Platform& platform = console_.platform();
    const std::uint64_t start = platform.now_ms();
    std::uint64_t step = 0;
    for (;;) {
        fade_to_level(static_cast<std::uint8_t>(out ? kFullLevel - step : step));
        console_.delay_until(start + (step + 1) * kStepMs);
        if (step == kFullLevel) return;
        // A step is never repeated, so a wait cut short (a Ctrl-Break) still ends the fade.
        step = std::clamp<std::uint64_t>((platform.now_ms() - start) / kStepMs, step + 1, kFullLevel);
    }
}

void PaletteFader::fade_out() {
    for (std::size_t i = 0; i < kRegisters; ++i)
        saved_[i] = console_.dac_read(static_cast<std::uint8_t>(i));
    fade(true);
}

void PaletteFader::fade_in() { fade(false); }

} // namespace vok
