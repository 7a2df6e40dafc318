// The keys a text field acts on.
#include "key_press.h"

#include "bios_keys.h"

namespace vok {

std::uint8_t read_field_key(Console& console) {
    for (;;) {
        const std::uint8_t k = console.read_key_press();
        if (k >= 32 || k == bios::kBackspace || k == bios::kEnter) return k;
    }
}

} // namespace vok
