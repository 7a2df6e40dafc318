// The codes as a table of what each state does with the next byte: the control
// bytes of the text state, the ^V commands, and the operand bytes.
#include "avatar_filter.h"

#include "ansi_codes.h"

namespace vok {
namespace {

using S = AvatarFilter::State;

constexpr std::uint8_t kCommand = 0x16, kRepeat = 0x19, kClearScreen = 0x0C;
constexpr std::uint8_t kStartAttribute = 0x03; // what ^L sets

// The ^V commands without operands, as the ANSI sequence each stands for.
struct Motion {
    std::uint8_t code;
    const char* ansi;
};
constexpr Motion kMotions[] = {
    {0x02, "\x1b[5m"}, {0x03, "\x1b[A"}, {0x04, "\x1b[B"}, {0x05, "\x1b[D"}, {0x06, "\x1b[C"}, {0x07, "\x1b[K"},
};

} // namespace

void AvatarFilter::feed(std::span<const std::uint8_t> in, std::string& out) {
    for (const std::uint8_t b : in) {
        switch (state_) {
        case S::text:
            if (b == kCommand)
                state_ = S::command;
            else if (b == kRepeat)
                state_ = S::repeat_glyph;
            else if (b == kClearScreen) {
                append_clear(out);
                append_attribute_sgr(out, kStartAttribute);
            } else
                out += static_cast<char>(b);
            break;
        case S::command:
            state_ = b == 0x01 ? S::attribute : b == 0x08 ? S::row : S::text;
            for (const auto& m : kMotions)
                if (m.code == b) out += m.ansi;
            break;
        case S::attribute:
            append_attribute_sgr(out, b & 0x7F);
            state_ = S::text;
            break;
        case S::row:
            held_ = b;
            state_ = S::column;
            break;
        case S::column:
            append_position(out, held_, b);
            state_ = S::text;
            break;
        case S::repeat_glyph:
            held_ = b;
            state_ = S::repeat_count;
            break;
        case S::repeat_count:
            out.append(b, static_cast<char>(held_));
            state_ = S::text;
            break;
        }
    }
}

} // namespace vok
