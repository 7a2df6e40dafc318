// The text page's bytes as characters and back; the DAC registers with the power-on palette.
#include "machine/machine.h"

#include "cp437.h"

namespace vok {

Machine::Machine() {
    for (int i = 0; i < 256; ++i)
        dac[static_cast<std::size_t>(i)] = default_register(i);
}

Cell Machine::cell(int col, int row) const {
    const ArtCell& c = page_.at(col, row);
    return {c.ch == U'\0' ? std::uint8_t{0} : cp437_byte(c.ch), c.attr};
}

void Machine::put(int col, int row, Cell c) {
    page_.at(col, row) = {c.ch == 0 ? U'\0' : cp437_to_unicode(c.ch), c.attr, {}, {}};
}

std::uint8_t Machine::byte(std::size_t at) const {
    const Cell c = cell(static_cast<int>(at / 2 % kColumns) + 1, static_cast<int>(at / 2 / kColumns) + 1);
    return at % 2 == 0 ? c.ch : c.attr;
}

void Machine::set_byte(std::size_t at, std::uint8_t value) {
    const int col = static_cast<int>(at / 2 % kColumns) + 1, row = static_cast<int>(at / 2 / kColumns) + 1;
    Cell c = cell(col, row);
    (at % 2 == 0 ? c.ch : c.attr) = value;
    put(col, row, c);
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
