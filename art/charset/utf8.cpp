// Reading UTF-8: the lead byte gives the length; overlong forms, surrogates and
// values past U+10FFFF are refused.
#include "utf8.h"

#include <cstdint>

namespace vok {

std::optional<char32_t> next_utf8(std::string_view& text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<std::uint8_t>(text[0]);
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        text.remove_prefix(1);
        return std::nullopt;
    }
    // Checked before any continuation byte is read. Only the lead is dropped, so the bytes after
    // it are read afresh on the next call.
    if (text.size() < static_cast<std::size_t>(extra) + 1) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 96 88 goes 0x2, 0x96, 0x2588.
        value = (value << 6) | (b & 0x3F);
    }
    // The least value each length may carry, indexed by extra: C0 80 decodes to 0, below 0x80, and
    // is refused.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Taken before the range check, so a refused surrogate such as ED A0 80 uses up all three
    // bytes.
    text.remove_prefix(static_cast<std::size_t>(extra) + 1);
    if (value < kMin[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
}

} // namespace vok
