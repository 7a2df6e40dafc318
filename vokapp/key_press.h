// Keys as the forms and prompts take them: one key press at a time, an
// extended key (cursor, editing and function keys) read whole, its 0 together
// with its scan code, so that no scan code is left to be taken for a letter.
// A text field acts only on characters, Backspace and Enter.
#pragma once

#include "console.h"

#include <cstdint>

namespace vok {

// The character code of the next key press; 0 for an extended key, whose
// scan code has been read and dropped with it.
std::uint8_t read_key_press(Console& console);

// The next key press a text field acts on: a character (32 to 255),
// Backspace or Enter. Extended keys, Tab, Esc and the other control keys are
// read and do nothing.
std::uint8_t read_field_key(Console& console);

} // namespace vok
