// UTF-8 both ways: a scalar's bytes, and scalars read back from text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// Writes the UTF-8 form of one scalar at `out` (room for four bytes) and
// returns its length.
inline std::size_t put_utf8(char* out, char32_t c) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Appends the UTF-8 form of one scalar.
inline void append_utf8(std::string& out, char32_t scalar) {
    char bytes[4];
    out.append(bytes, put_utf8(bytes, scalar));
}

// Decodes one UTF-8 scalar from the front of `text`, advancing it; nullopt on a
// malformed or truncated sequence (one byte is consumed then).
std::optional<char32_t> next_utf8(std::string_view& text);

// UTF-8 read a byte at a time from bytes that arrive in pieces: each byte
// from 0x80 on goes in, and out comes a character when a sequence is whole.
// A sequence that is malformed, overlong, a surrogate, past U+10FFFF or cut
// short gives U+FFFD, as does a C1 control (never one for a terminal); a
// byte order mark gives nothing.
class Utf8Decoder {
public:
    // Calls `out(char32_t)` for what the byte completes: nothing, one
    // character, or U+FFFD for a sequence it cut short and then the byte's own.
    template <class Out> void take(std::uint8_t b, Out&& out) {
        if ((b & 0xC0) == 0x80) {
            if (need_ == 0) return out(kReplacement);
            value_ = value_ << 6 | (b & 0x3F);
            if (--need_ == 0) finish(out);
            return;
        }
        cut(out);
        if (b >= 0xC2 && b <= 0xDF)
            start(1, b & 0x1F, 0x80);
        else if (b >= 0xE0 && b <= 0xEF)
            start(2, b & 0x0F, 0x800);
        else if (b >= 0xF0 && b <= 0xF4)
            start(3, b & 0x07, 0x10000);
        else
            out(kReplacement);
    }
    // A byte that belongs to no sequence is next (ASCII or a control): a
    // sequence under way was cut short.
    template <class Out> void cut(Out&& out) {
        if (need_ == 0) return;
        need_ = 0;
        out(kReplacement);
    }
    bool pending() const { return need_ != 0; }
    void reset() { need_ = 0; }

    static constexpr char32_t kReplacement = U'\uFFFD';

private:
    void start(int need, char32_t value, char32_t least) {
        need_ = need;
        value_ = value;
        least_ = least;
    }
    template <class Out> void finish(Out&& out) {
        if (value_ == 0xFEFF) return;
        const bool bad = value_ < least_ || value_ > 0x10FFFF || (value_ >= 0xD800 && value_ <= 0xDFFF) ||
                         (value_ >= 0x80 && value_ < 0xA0);
        out(bad ? kReplacement : value_);
    }
    int need_ = 0;
    char32_t value_ = 0, least_ = 0;
};

} // namespace vok
