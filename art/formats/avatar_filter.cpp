// The codes as a table of edges: from a state, the byte that leads on (or
// any byte), where it leads and what is done with the byte; the first edge
// that matches is taken.
#include "avatar_filter.h"

#include "ansi_codes.h"

namespace vok {
namespace {

using S = AvatarFilter::State;

constexpr std::uint8_t kStartAttribute = 0x03; // what ^L sets
constexpr int kAny = -1;

enum class Act : std::uint8_t { text, none, clear, motion, attribute, hold, position, repeat };

struct Edge {
    S from;
    int byte;
    S to;
    Act act;
};

constexpr Edge kEdges[] = {
    {S::text, 0x16, S::command, Act::none},        {S::text, 0x19, S::repeat_glyph, Act::none},
    {S::text, 0x0C, S::text, Act::clear},          {S::text, kAny, S::text, Act::text},
    {S::command, 0x01, S::attribute, Act::none},   {S::command, 0x08, S::row, Act::none},
    {S::command, kAny, S::text, Act::motion}, // an unknown command is dropped
    {S::attribute, kAny, S::text, Act::attribute}, {S::row, kAny, S::column, Act::hold},
    {S::column, kAny, S::text, Act::position},     {S::repeat_glyph, kAny, S::repeat_count, Act::hold},
    {S::repeat_count, kAny, S::text, Act::repeat},
};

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
        const Edge* edge = kEdges;
        while (edge->from != state_ || (edge->byte != kAny && edge->byte != b))
            ++edge;
        state_ = edge->to;
        switch (edge->act) {
        case Act::text: out += static_cast<char>(b); break;
        case Act::none: break;
        case Act::clear:
            // Cyan on black first, so the cleared screen is black.
            append_attribute_sgr(out, kStartAttribute);
            append_clear(out);
            break;
        case Act::motion:
            for (const auto& m : kMotions)
                if (m.code == b) out += m.ansi;
            break;
        case Act::attribute: append_attribute_sgr(out, b & 0x7F); break;
        case Act::hold: held_ = b; break;
        case Act::position: append_position(out, held_, b); break;
        case Act::repeat: out.append(b, static_cast<char>(held_)); break;
        }
    }
}

} // namespace vok
