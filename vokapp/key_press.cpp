// Whole key presses and the keys a text field acts on.
#include "key_press.h"

#include "bios_keys.h"

namespace vok {

std::uint8_t read_key_press(Console& console) {
    const std::uint8_t k = console.read_key();
    if (k == 0) console.read_key();
    return k;
}

std::uint8_t read_field_key(Console& console) {
    for (;;) {
        const std::uint8_t k = read_key_press(console);
        if (k >= 32 || k == bios::kBackspace || k == bios::kEnter) return k;
    }
}

} // namespace vok
