// The ANSI sequences the text filters write for the driver: a whole VGA
// attribute as one SGR, a clear, a cursor position, a column on this row.
#pragma once

#include <cstdint>
#include <string>

namespace vok {

// ESC[0;...m giving exactly `attr`: bit 3 as bold, bit 7 as blink (a bright
// background with iCE colours), the colours in ANSI order.
void append_attribute_sgr(std::string& out, std::uint8_t attr);
// ESC[2J: the screen cleared, the cursor home.
void append_clear(std::string& out);
// The cursor to a 1-based row and column.
void append_position(std::string& out, int row, int column);
// The cursor to a 1-based column of the current row.
void append_column(std::string& out, int column);

} // namespace vok
