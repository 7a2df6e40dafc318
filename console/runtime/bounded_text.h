// A text of CP437 bytes with a fixed capacity of at most 255: storing a longer
// value keeps its first characters, so no answer, name or line can overflow.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vok {

template <std::size_t Capacity> class BoundedText {
    static_assert(Capacity >= 1 && Capacity <= 255);

public:
    constexpr BoundedText() = default;
    constexpr BoundedText(std::string_view value) { assign(value); } // NOLINT: texts convert freely
    constexpr BoundedText(const char* value) : BoundedText(std::string_view(value)) {}

    static constexpr std::size_t capacity() { return Capacity; }
    constexpr std::size_t size() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    constexpr bool full() const { return length_ == Capacity; }

    constexpr void assign(std::string_view value) {
        length_ = static_cast<std::uint8_t>(value.size() < Capacity ? value.size() : Capacity);
        for (std::size_t i = 0; i < length_; ++i)
            bytes_[i] = value[i];
    }
    constexpr void clear() { length_ = 0; }
    // Appending to a full text drops the character, as the cut rule says.
    constexpr void push_back(char c) {
        if (length_ < Capacity) bytes_[length_++] = c;
    }
    constexpr void pop_back() {
        if (length_ > 0) --length_;
    }
    constexpr void append(std::string_view more) {
        for (char c : more)
            push_back(c);
    }
    constexpr char operator[](std::size_t i) const { return bytes_[i]; }
    constexpr char& operator[](std::size_t i) { return bytes_[i]; }
    constexpr std::uint8_t byte(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }

    constexpr std::string_view view() const { return {bytes_.data(), length_}; }
    constexpr operator std::string_view() const { return view(); } // NOLINT
    std::string str() const { return std::string(view()); }

    template <std::size_t Other> constexpr bool operator==(const BoundedText<Other>& other) const {
        return view() == other.view();
    }
    constexpr bool operator==(std::string_view other) const { return view() == other; }

private:
    std::array<char, Capacity> bytes_{};
    std::uint8_t length_ = 0;
};

using Text = BoundedText<255>;

} // namespace vok
