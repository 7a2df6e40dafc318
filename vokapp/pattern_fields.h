// Inputs of a fixed shape. A pattern field (date, telephone) has slots at fixed
// columns from a start column on the cursor's row; the separators between them
// belong to the picture and appear only in the result. The alias field edits
// the two-letter alias in place at columns 75-76 of row 5 and leaves it alone
// until a letter is typed. Both take characters only, as a text field does
// (see read_field_key). The yes/no prompt answers in one cell and beeps once at
// every other key press, an extended key included.
#pragma once

#include "answer_sheet.h"
#include "bounded_text.h"
#include "console.h"

namespace vok {

// MM/DD/YY from slots at s, s+1, s+3, s+4, s+6, s+7; 8 characters. Sets white.
Text edit_date(Console& console, int s);
// (ddd)ddd-dddd from slots at s to s+2, s+4 to s+6, s+8 to s+11; 13 characters.
// Writes in the current colour.
Text edit_phone(Console& console, int s);
// A slot holding no character when Enter is pressed contributes this.
inline constexpr char kEmptySlot = ' ';

void edit_alias(Console& console, Alias& alias);

// Returns 'Y' or 'N' after writing it in its cell; "y" and "n" count as well.
char ask_yes_no(Console& console, int column, int row);

// 220 Hz for 200 ms.
void warning_beep(Console& console);

} // namespace vok
