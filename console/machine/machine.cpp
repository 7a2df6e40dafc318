// Cell memory and DAC registers of the emulated display, with the power-on palette.
#include "machine/machine.h"

namespace vok {

Machine::Machine() {
    for (std::size_t i = 0; i < memory_.size(); i += 2) {
        memory_[i] = ' ';
        memory_[i + 1] = 0x07;
    }
    for (int i = 0; i < 256; ++i)
        dac[static_cast<std::size_t>(i)] = default_register(i);
}

Cell Machine::cell(int col, int row) const {
    const auto at = static_cast<std::size_t>(((row - 1) * kColumns + (col - 1)) * 2);
    return {memory_[at], memory_[at + 1]};
}

void Machine::put(int col, int row, Cell c) {
    const auto at = static_cast<std::size_t>(((row - 1) * kColumns + (col - 1)) * 2);
    memory_[at] = c.ch;
    memory_[at + 1] = c.attr;
}

std::uint8_t Machine::dac_index_of_colour(int colour) {
    colour &= 15;
    if (colour == 6) return 20;
    if (colour >= 8) return static_cast<std::uint8_t>(56 + colour - 8);
    return static_cast<std::uint8_t>(colour);
}

Rgb6 Machine::default_register(int index) {
    if (index >= 64) {
        // Registers above 63 are not used by the text modes; a grey ramp keeps them visible in dumps.
        const auto v = static_cast<std::uint8_t>((index - 64) * 63 / 191);
        return {v, v, v};
    }
    // Registers 0-63 hold the EGA colours: bits 0-2 add two thirds of blue, green
    // and red, bits 3-5 one third.
    auto component = [index](int high_bit, int low_bit) {
        return static_cast<std::uint8_t>(((index >> high_bit) & 1) * 42 + ((index >> low_bit) & 1) * 21);
    };
    return {component(2, 5), component(1, 4), component(0, 3)};
}

} // namespace vok
