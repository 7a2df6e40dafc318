// PCBoard text into the ANSI driver's input: "@X" and two hex digits
// (background, foreground) set the whole attribute, "@CLS@" clears the screen,
// "@POS:n@" moves to column n of the row. Everything else, ANSI sequences and
// other @ macros included, passes through unchanged, so line ends (and the
// display's pacing by them) stay where the file has them. The codes may be
// split anywhere between pieces.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vok {

class PcboardFilter {
public:
    void feed(std::span<const std::uint8_t> in, std::string& out);
    // At the end of the art: an unfinished code is text after all.
    void finish(std::string& out);

    enum class State : std::uint8_t { text, at, x, x_digit, c, cl, cls, p, po, pos, pos_colon, pos_digits };

private:
    void step(std::uint8_t byte, std::string& out);

    State state_ = State::text;
    std::string pending_; // the bytes of the code so far
    int value_ = 0;
};

} // namespace vok
