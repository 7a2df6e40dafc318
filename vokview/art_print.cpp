// One pass over each row: its drawn width first (trailing blanks on black
// dropped), then every cell through the pen, which sends only the colours the
// glyph shows and only where they change.
#include "art_print.h"

#include "cp437.h"
#include "machine.h"

#include <array>

namespace vok {
namespace {

constexpr std::size_t kRowCells = kColumns;

std::array<ColourCode, 16> power_on_colours(const ColourPen& pen) {
    std::array<ColourCode, 16> codes{};
    for (int i = 0; i < 16; ++i)
        codes[static_cast<std::size_t>(i)] = pen.code(Machine::default_register(Machine::dac_index_of_colour(i)));
    return codes;
}

bool blank_on_black(Cell cell) { return !shows_foreground(cell.ch) && attr_background(cell.attr) == 0; }

} // namespace

void print_rows(std::string& out, std::span<const Cell> cells, ColourPen& pen) {
    const std::array<ColourCode, 16> colours = power_on_colours(pen);
    const std::size_t rows = (cells.size() + kRowCells - 1) / kRowCells;
    for (std::size_t row = 0; row < rows; ++row) {
        const std::span<const Cell> line =
            cells.subspan(row * kRowCells, std::min(kRowCells, cells.size() - row * kRowCells));
        std::size_t width = line.size();
        while (width > 0 && blank_on_black(line[width - 1]))
            --width;
        for (std::size_t col = 0; col < width; ++col) {
            const Cell cell = line[col];
            const ColourCode fg = shows_foreground(cell.ch) ? colours[attr_foreground(cell.attr)] : kAnyColour;
            const ColourCode bg = shows_background(cell.ch) ? colours[attr_background(cell.attr)] : kAnyColour;
            pen.set(out, fg, bg, attr_blink(cell.attr));
            append_utf8(out, cp437_to_unicode(cell.ch));
        }
        const bool last = row + 1 == rows;
        if (last || pen.fg() != kDefaultColour || pen.bg() != kDefaultColour || pen.blink() > 0) pen.reset(out);
        out += '\n';
    }
}

} // namespace vok
