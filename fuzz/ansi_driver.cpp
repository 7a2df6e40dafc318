// Fuzz entry for the ANSI driver: arbitrary bytes on a canvas of 25 or 50
// rows and 40, 80, 132 or 1,024 columns, under the rules of the programs'
// screens or of art in each layout, in CP437, Latin-1 or UTF-8, must keep the
// cursor on the canvas and give the same canvas, the same rows scrolled off
// the top, bells, pen, layout, open control string and iCE mode whether the
// bytes arrive at once or one by one.
#include "driver_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const fuzz::ScreenChoice choice = fuzz::ScreenChoice::of(bytes);

    fuzz::Screen whole(choice);
    whole.driver.feed(bytes);
    fuzz::require(fuzz::on_canvas(whole.canvas));

    fuzz::Screen piecewise(choice);
    for (std::size_t i = 0; i < size; ++i) {
        piecewise.driver.feed(bytes.subspan(i, 1));
        fuzz::require(fuzz::on_canvas(piecewise.canvas));
    }

    fuzz::require_same(whole, piecewise);
    fuzz::require(whole.sink.rows.size() % static_cast<std::size_t>(choice.width) == 0);
    return 0;
}
