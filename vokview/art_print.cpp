// One pass over each row: every cell through the pen, which sends only the
// colours the glyph shows (a space needs only its background) and only where
// they change. No cell is left out: even a blank on black is the art's black,
// not the terminal's default background, which may be light.
#include "art_print.h"

#include "machine/cp437.h"
#include "machine/machine.h"

#include <array>

namespace vok {
namespace {

std::array<ColourCode, 16> power_on_colours(const ColourPen& pen) {
    std::array<ColourCode, 16> codes{};
    for (int i = 0; i < 16; ++i)
        codes[static_cast<std::size_t>(i)] = pen.code(Machine::default_register(Machine::dac_index_of_colour(i)));
    return codes;
}

} // namespace

void print_art(std::string& out, const ArtCanvas& canvas, ColourPen& pen) {
    const std::array<ColourCode, 16> colours = power_on_colours(pen);
    for (int row = 1; row <= canvas.rows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const Cell cell = canvas.at(col, row);
            const CellColours c = resolve_colours(cell.attr, canvas.ice_colours);
            pen.set(out, shows_foreground(cell.ch) ? colours[c.foreground] : kAnyColour,
                    shows_background(cell.ch) ? colours[c.background] : kAnyColour, c.blink);
            append_utf8(out, cp437_to_unicode(cell.ch));
        }
        if (row == canvas.rows || pen.fg() != kDefaultColour || pen.bg() != kDefaultColour || pen.blink() > 0)
            pen.reset(out);
        out += '\n';
    }
}

} // namespace vok
