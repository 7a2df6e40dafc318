// SGR, clear and cursor sequences as decimal text.
#include "ansi_codes.h"

#include "colour.h"

namespace vok {

// Appends terminal escape sequences to the caller's string; attribute 0x1E, for instance, gives
// ESC[0;1;33;44m, where the leading 0 drops any bold or blink still on.
void append_attribute_sgr(std::string& out, std::uint8_t attr) {
    out += "\x1b[0;";
    if (attr & 0x08) out += "1;";
    if (attr & 0x80) out += "5;";
    out += '3';
    out += static_cast<char>('0' + kPcAnsiColourSwap[attr & 7]);
    out += ";4";
    out += static_cast<char>('0' + kPcAnsiColourSwap[(attr >> 4) & 7]);
    out += 'm';
}

void append_clear(std::string& out) { out += "\x1b[2J"; }

void append_position(std::string& out, int row, int column) {
    out += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

void append_column(std::string& out, int column) {
    out += '\r';
    // ESC[0C would still move one column, so column 1 is the carriage return alone.
    if (column > 1) out += "\x1b[" + std::to_string(column - 1) + 'C';
}

} // namespace vok
