// Art as text for any terminal: rows of 80 cells written as UTF-8 lines with
// SGR colours, so a pager, a login banner or a plain `cat` shows the picture.
// The colours are those of the PC's power-on palette, set through one pen.
#pragma once

#include "cell.h"
#include "colour_pen.h"

#include <span>
#include <string>

namespace vok {

// Appends the rows of `cells` (row-major, 80 a row) to `out`, one line per
// row ended by "\n". Blanks on black at the end of a row are left out; a line
// that set colours ends with SGR 0, and so does the last line in any case, so
// the terminal is left in its default colours after each line. `pen` starts
// as the caller's terminal is and is left as the output leaves it.
void print_rows(std::string& out, std::span<const Cell> cells, ColourPen& pen);

} // namespace vok
