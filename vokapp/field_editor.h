// The free-text field: width - 1 cells on the cursor's row, from column
// offset + 3, typed left to right, corrected with Backspace, confirmed with
// Enter. Only characters are typed (see read_field_key): cursor, editing and
// function keys, Tab and the other control keys do nothing. A full field keeps
// replacing its last cell. The row is taken from the cursor at every placement.
#pragma once

#include "bounded_text.h"
#include "console.h"

namespace vok {

// Returns the characters shown left of the cursor when Enter is pressed, at
// most width - 1 of them. Needs width >= 2 and offset + width + 2 <= 80.
Text edit_line(Console& console, int offset, int width);

} // namespace vok
