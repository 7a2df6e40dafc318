// The keys a text field acts on: characters, Backspace and Enter. Every other
// key press does nothing, an extended one (cursor, editing and function
// keys) read whole by Console::read_key_press, so that no scan code is left
// to be taken for a letter.
#pragma once

#include "console.h"

#include <cstdint>

namespace vok {

// The next key press a text field acts on: a character (32 to 255),
// Backspace or Enter. Extended keys, Tab, Esc and the other control keys are
// read and do nothing.
std::uint8_t read_field_key(Console& console);

} // namespace vok
