// The codes as a table of edges: from a state, the byte that leads on, where it
// leads and what is done on arrival. A byte with no edge ends the code: what was
// held is text, and the byte is read again from the text state.
#include "pcboard_filter.h"

#include "ansi_codes.h"

#include <cstring>

namespace vok {
namespace {

using S = PcboardFilter::State;

enum class Match : std::uint8_t { literal, hex, digit };
enum class Act : std::uint8_t { hold, colour, clear, column };

struct Edge {
    S from;
    Match match;
    char literal;
    S to;
    Act act;
};

constexpr Edge kEdges[] = {
    {S::text, Match::literal, '@', S::at, Act::hold},
    {S::at, Match::literal, 'X', S::x, Act::hold},
    {S::at, Match::literal, 'C', S::c, Act::hold},
    {S::at, Match::literal, 'P', S::p, Act::hold},
    {S::x, Match::hex, 0, S::x_digit, Act::hold},
    {S::x_digit, Match::hex, 0, S::text, Act::colour},
    {S::c, Match::literal, 'L', S::cl, Act::hold},
    {S::cl, Match::literal, 'S', S::cls, Act::hold},
    {S::cls, Match::literal, '@', S::text, Act::clear},
    {S::p, Match::literal, 'O', S::po, Act::hold},
    {S::po, Match::literal, 'S', S::pos, Act::hold},
    {S::pos, Match::literal, ':', S::pos_colon, Act::hold},
    {S::pos_colon, Match::digit, 0, S::pos_digits, Act::hold},
    {S::pos_digits, Match::digit, 0, S::pos_digits, Act::hold},
    {S::pos_digits, Match::literal, '@', S::text, Act::column},
};

int hex_value(std::uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    return -1;
}

bool matches(const Edge& e, std::uint8_t b) {
    switch (e.match) {
    case Match::literal: return b == static_cast<std::uint8_t>(e.literal);
    case Match::hex: return hex_value(b) >= 0;
    case Match::digit: return b >= '0' && b <= '9';
    }
    return false;
}

// Columns past this are the edge of any art; more digits are not a position.
constexpr int kMaxColumn = 9999;

} // namespace

void PcboardFilter::feed(std::span<const std::uint8_t> in, std::string& out) {
    for (std::size_t i = 0; i < in.size();) {
        if (state_ != S::text) {
            step(in[i++], out);
            continue;
        }
        // Text up to the next '@' goes out as it is.
        const auto* from = in.data() + i;
        const auto* at = static_cast<const std::uint8_t*>(std::memchr(from, '@', in.size() - i));
        const std::size_t n = at ? static_cast<std::size_t>(at - from) : in.size() - i;
        out.append(reinterpret_cast<const char*>(from), n);
        i += n;
        if (at) step(in[i++], out);
    }
}

void PcboardFilter::finish(std::string& out) {
    out += pending_;
    pending_.clear();
    state_ = S::text;
}

void PcboardFilter::step(std::uint8_t b, std::string& out) {
    const Edge* edge = nullptr;
    for (const Edge& e : kEdges)
        if (e.from == state_ && matches(e, b)) edge = &e;
    if (edge && edge->match == Match::digit && value_ * 10 + (b - '0') > kMaxColumn) edge = nullptr;
    if (!edge) {
        if (state_ == S::text) {
            out += static_cast<char>(b);
            return;
        }
        finish(out);
        step(b, out); // the byte may start a code of its own
        return;
    }
    if (edge->from == S::text) value_ = 0;
    if (edge->match == Match::hex) value_ = value_ << 4 | hex_value(b);
    if (edge->match == Match::digit) value_ = value_ * 10 + (b - '0');
    state_ = edge->to;
    if (edge->act == Act::hold) {
        pending_ += static_cast<char>(b);
        return;
    }
    pending_.clear();
    switch (edge->act) {
    case Act::hold: break;
    case Act::colour: append_attribute_sgr(out, static_cast<std::uint8_t>(value_)); break;
    case Act::clear: append_clear(out); break;
    case Act::column: append_column(out, value_); break;
    }
}

} // namespace vok
