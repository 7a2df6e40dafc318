// Avatar/0 text into the ANSI driver's input: ^V^A a sets the attribute (its
// blink bit cleared), ^V^B turns blink on, ^V^C to ^V^F move the cursor up,
// down, left and right, ^V^G clears to the end of the line, ^V^H r c moves to
// row r and column c, ^Y c n repeats the character c n times, and ^L sets cyan
// on black and clears the screen in it. Other ^V codes are dropped with their
// code byte; everything else passes through, line ends included, so the
// display paces the lines as the file has them. A code's operand bytes are
// never line ends or the end of the art, and codes may be split anywhere.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vok {

class AvatarFilter {
public:
    void feed(std::span<const std::uint8_t> in, std::string& out);

    enum class State : std::uint8_t { text, command, attribute, row, column, repeat_glyph, repeat_count };

private:
    State state_ = State::text;
    std::uint8_t held_ = 0; // the row, or the character to repeat
};

} // namespace vok
