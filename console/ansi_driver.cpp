// ANSI driver: bytes written to standard output interpreted into cell memory.
#include "ansi_driver.h"

namespace vok {

AnsiDriver::AnsiDriver(Machine& machine, Platform& platform) : machine_(machine), platform_(platform) {}

void AnsiDriver::feed(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) {
        auto& cur = machine_.cursor;
        if (b == 13) {
            cur.col = 1;
        } else if (b == 10) {
            if (cur.row < machine_.rows()) ++cur.row;
        } else if (b == 7) {
            platform_.bell();
        } else {
            machine_.put(cur.col, cur.row, {b, 0x07});
            if (++cur.col > kColumns) cur.col = kColumns;
        }
    }
}

} // namespace vok
