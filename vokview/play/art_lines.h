// The lines of an art file as the display plays them: a line ends at CR, at
// CR LF, or at a line feed alone (DOS art that went through a Unix tool), and
// may be of any length; the first 0x1A ends the art. A last line without a
// line end is not given one: the cursor stays where the art left it, as a
// line end there could scroll the art's first row off the screen. The splitter keeps its
// state between pieces, so a file read in pieces of any size gives the same
// lines, a CR LF split across two pieces included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vok {

class ArtLines {
public:
    // Hands the bytes of the current line to text(span) as they come, and
    // calls line_end() (returning false to stop) after each line. Returns
    // false once the art has ended at a 0x1A or line_end asked to stop; the
    // bytes after that point are not looked at.
    template <class Text, class LineEnd>
    bool feed(std::span<const std::uint8_t> bytes, Text&& text, LineEnd&& line_end) {
        if (ended_) return false;
        std::size_t start = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (!after_cr_) i = skip_plain(bytes, i);
            if (i == bytes.size()) break;
            const std::uint8_t b = bytes[i];
            if (b > kEndOfFile && !after_cr_) continue; // the bytes looked for are all below
            if (after_cr_) {
                after_cr_ = false;
                if (b == kLf) {
                    start = i + 1;
                    continue;
                }
            }
            if (b == kEndOfFile) {
                if (i > start) text(bytes.subspan(start, i - start));
                ended_ = true;
                return false;
            }
            if (b != kCr && b != kLf) continue;
            if (i > start) text(bytes.subspan(start, i - start));
            start = i + 1;
            after_cr_ = b == kCr;
            if (!line_end()) {
                ended_ = true;
                return false;
            }
        }
        if (bytes.size() > start) text(bytes.subspan(start));
        return true;
    }

private:
    static constexpr std::uint8_t kCr = 0x0D, kLf = 0x0A, kEndOfFile = 0x1A;

    // The index of the first byte from i on that may end a line or the art
    // (one at most 0x1A), or the end: eight bytes at a time while none is.
    static std::size_t skip_plain(std::span<const std::uint8_t> bytes, std::size_t i) {
        constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
        for (; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            // A byte below 0x1B sets its high bit here (bytes of 0x80 and above never do).
            if (((word - kOnes * (kEndOfFile + 1)) & ~word & kHighs) != 0) break;
        }
        while (i < bytes.size() && bytes[i] > kEndOfFile)
            ++i;
        return i;
    }

    bool after_cr_ = false; // the last byte was a CR: a line feed now belongs to its line end
    bool ended_ = false;
};

} // namespace vok
