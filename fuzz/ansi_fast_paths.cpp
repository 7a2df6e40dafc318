// Fuzz entry for the ANSI driver's fast paths: arbitrary bytes, fed whole to
// a driver that takes runs of glyphs, parameters and string bytes in loops of
// their own and recalls what an SGR sequence met before did, and to one that
// takes every byte through its state table, under the rules of the programs'
// screens or of art in each layout, in CP437, Latin-1 or UTF-8, must leave
// the same canvas, cursor, pen, rows scrolled off, bells, layout, open
// control string and iCE mode.
#include "driver_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const fuzz::ScreenChoice choice = fuzz::ScreenChoice::of(bytes);

    fuzz::Screen fast(choice, true);
    fuzz::Screen table(choice, false);
    fast.driver.feed(bytes);
    table.driver.feed(bytes);

    fuzz::require_same(fast, table);
    return 0;
}
