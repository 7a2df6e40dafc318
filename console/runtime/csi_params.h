// The parameters of one control sequence (ESC [ ... final byte), collected as
// its bytes arrive, in fixed space whatever the sequence's length: a private
// marker, up to 16 decimal parameters, which of them are sub-parameters, and
// the intermediates. The one reader of what a program writes (the ANSI driver)
// and of what a terminal sends (the key decoder); each decides for itself what
// a sequence means.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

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
            phase_ = Phase::intermediates;
            return true;
        }
        if (b >= '<') {
            if (phase_ != Phase::entry) return fail();
            marker_ = b;
            phase_ = Phase::params;
            return true;
        }
        if (phase_ == Phase::intermediates) return fail();
        phase_ = Phase::params;
        if (b <= '9') {
            if (index_ < kMaxParams) {
                auto& p = params_[index_];
                const int value = p * 10 + (b - '0');
                saturated_ |= value > kMaxValue;
                p = static_cast<std::uint16_t>(std::min<int>(value, kMaxValue));
            }
        } else { // ';' starts the next parameter, ':' the next part of this one
            if (index_ < kMaxParams) ++index_;
            if (b == ':' && index_ < kMaxParams) subs_ |= static_cast<std::uint16_t>(1u << index_);
            any_sub_ |= b == ':';
        }
        count_ = std::min(index_ + 1, kMaxParams);
        return true;
    }
    void clear() { *this = CsiParams{}; }

    std::uint8_t marker() const { return marker_; } // '<' '=' '>' '?' as the first byte, else 0
    // Parameters begun (an empty one before a separator counts), at most 16.
    std::size_t count() const { return count_; }
    // Parameter i, 0 when missing; a value past 9999 reads as 9999.
    std::uint16_t operator[](std::size_t i) const { return i < count_ ? params_[i] : 0; }
    // Parameter i came after a ':', as a part of the one before.
    bool is_sub(std::size_t i) const { return i < kMaxParams && (subs_ >> i & 1u) != 0; }
    bool has_subs() const { return any_sub_; }
    int intermediates() const { return intermediates_; }
    bool malformed() const { return malformed_; }
    bool saturated() const { return saturated_; } // some value was past 9999
    bool empty() const { return phase_ == Phase::entry; }

private:
    enum class Phase : std::uint8_t { entry, params, intermediates };

    bool fail() {
        malformed_ = true;
        return false;
    }

    std::uint16_t params_[kMaxParams] = {};
    std::uint16_t subs_ = 0; // bit i: parameter i came after a ':'
    std::size_t count_ = 0;  // parameters begun
    std::size_t index_ = 0;  // the one digits go to; kMaxParams once the list is full
    int intermediates_ = 0;
    std::uint8_t marker_ = 0;
    Phase phase_ = Phase::entry;
    bool any_sub_ = false;
    bool malformed_ = false;
    bool saturated_ = false;
};

} // namespace vok
