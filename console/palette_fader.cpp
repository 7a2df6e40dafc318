// Fades of DAC registers 0-63 between black and the copy saved by the last
// fade_out. Each component is scaled in unsigned 16-bit arithmetic, the
// quotient's low byte written; registers 64-255 are never touched.
#include "palette_fader.h"

namespace vok {
namespace {

constexpr std::size_t kRegisters = 64;
constexpr std::uint8_t kFullLevel = 63;
constexpr std::uint16_t kStepDelayMs = 10;

std::uint8_t scaled(std::uint8_t level, std::uint8_t component) {
    const auto product = static_cast<std::uint16_t>(level * component);
    return static_cast<std::uint8_t>(product / kFullLevel);
}

} // namespace

void PaletteFader::fade_to_level(std::uint8_t level) {
    for (std::size_t i = 0; i < kRegisters; ++i) {
        const Rgb6 saved = saved_[i];
        console_.dac_write(static_cast<std::uint8_t>(i),
                           {scaled(level, saved.r), scaled(level, saved.g), scaled(level, saved.b)});
    }
}

void PaletteFader::fade_out() {
    for (std::size_t i = 0; i < kRegisters; ++i)
        saved_[i] = console_.dac_read(static_cast<std::uint8_t>(i));
    for (int level = kFullLevel; level >= 0; --level) {
        fade_to_level(static_cast<std::uint8_t>(level));
        console_.delay_ms(kStepDelayMs);
    }
}

void PaletteFader::fade_in() {
    for (int level = 0; level <= kFullLevel; ++level) {
        fade_to_level(static_cast<std::uint8_t>(level));
        console_.delay_ms(kStepDelayMs);
    }
}

} // namespace vok
