// Art as text for any terminal: the rows of an art canvas written as UTF-8
// lines with SGR colours, so a pager, a login banner or a plain `cat` shows
// the picture. The colours are those of the PC's power-on palette, set
// through one pen.
#pragma once

#include "art_canvas.h"
#include "terminal/colour_pen.h"

#include <string>

namespace vok {

// Appends the canvas to `out`, one line of all 80 cells per row ended by
// "\n" (blanks on black too: they are the art's black, not the terminal's
// default background). A line that set colours ends with SGR 0, and so does
// the last line in any case, so the terminal is left in its default colours
// after each line. `pen` starts as the caller's terminal
// is and is left as the output leaves it.
void print_art(std::string& out, const ArtCanvas& canvas, ColourPen& pen);

} // namespace vok
