// The parameters of one control sequence (ESC [ ... final byte), collected as
// its bytes arrive, in fixed space whatever the sequence's length: a private
// marker, up to 16 decimal parameters, which of them are sub-parameters, and
// the intermediates. The one reader of what a program writes (the ANSI driver)
// and of what a terminal sends (the key decoder); each decides for itself what
// a sequence means.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vok {

class CsiParams {
public:
    static constexpr std::size_t kMaxParams = 16; // later ones are dropped
    static constexpr std::uint16_t kMaxValue = 9999;

    // Takes one byte 0x20-0x3F from between ESC [ and the final byte. Returns
    // false when the byte cannot stand there, which makes the sequence
    // malformed: a private marker (< = > ?) after the first byte, or a
    // parameter byte after an intermediate (0x20-0x2F).
    bool add(std::uint8_t b) {
        if (b < 0x30) {
            ++intermediates_;
            return true;
        }
        return !add_run({&b, 1}).refused;
    }
    // What add_run took: how many bytes, and whether the last was refused.
    struct Run {
        std::size_t taken;
        bool refused;
    };
    // Takes the leading bytes 0x30-0x3F of `bytes` as add() takes them one
    // by one, up to the first other byte or through the first refused one.
    // A parameter's digits are summed in a local: a store and a load of the
    // value for each digit were most of the collector's time. ';' starts the
    // next parameter, ':' the next part of this one.
    Run add_run(std::span<const std::uint8_t> bytes) {
        std::size_t n = 0;
        if (n < bytes.size() && bytes[0] >= 0x30 && bytes[0] <= 0x3F && intermediates_ != 0) return refuse(1);
        unsigned value = index_ < kMaxParams ? params_[index_] : 0;
        for (; n < bytes.size(); ++n) {
            const std::uint8_t b = bytes[n];
            if (b >= '0' && b <= '9') {
                value = std::min(value * 10 + (b - '0'), unsigned{kPastMax});
                begun_ = true;
                continue;
            }
            if (b < 0x30 || b > 0x3F) break;
            if (b >= '<') {
                if (begun_ || marker_ != 0) {
                    keep(value);
                    return refuse(n + 1);
                }
                marker_ = b;
                continue;
            }
            begun_ = true;
            any_sub_ = any_sub_ || b == ':';
            if (index_ >= kMaxParams) continue;
            params_[index_] = static_cast<std::uint16_t>(value);
            value = 0;
            if (++index_ < kMaxParams && b == ':') subs_ |= static_cast<std::uint16_t>(1u << index_);
        }
        keep(value);
        return {n, false};
    }
    void clear() { *this = CsiParams{}; }
    bool operator==(const CsiParams&) const = default;

    std::uint8_t marker() const { return marker_; } // '<' '=' '>' '?' as the first byte, else 0
    // Parameters begun (an empty one before a separator counts), at most 16.
    std::size_t count() const { return begun_ ? std::min(index_ + 1, kMaxParams) : 0; }
    // Parameter i, 0 when missing; a value past 9999 reads as 9999.
    std::uint16_t operator[](std::size_t i) const {
        return i < kMaxParams ? std::min(params_[i], kMaxValue) : std::uint16_t{0};
    }
    // Parameter i came after a ':', as a part of the one before.
    bool is_sub(std::size_t i) const { return i < kMaxParams && (subs_ >> i & 1u) != 0; }
    bool has_subs() const { return any_sub_; }
    int intermediates() const { return intermediates_; }
    bool malformed() const { return malformed_; }
    bool saturated() const { // some value was past 9999
        return std::find(params_.begin(), params_.end(), kPastMax) != params_.end();
    }
    bool empty() const { return !begun_ && marker_ == 0 && intermediates_ == 0; }

private:
    // Values are held up to one past the largest, so a saturated one is told apart.
    static constexpr int kPastMax = kMaxValue + 1;

    void keep(unsigned value) {
        if (index_ < kMaxParams) params_[index_] = static_cast<std::uint16_t>(value);
    }
    Run refuse(std::size_t taken) {
        malformed_ = true;
        return {taken, true};
    }

    std::array<std::uint16_t, kMaxParams> params_{}; // those past the last begun stay 0
    std::uint16_t subs_ = 0;                         // bit i: parameter i came after a ':'
    std::size_t index_ = 0;                          // the one digits go to; kMaxParams once the list is full
    int intermediates_ = 0;
    std::uint8_t marker_ = 0;
    bool begun_ = false; // a digit, ';' or ':' came
    bool any_sub_ = false;
    bool malformed_ = false;
};

} // namespace vok
