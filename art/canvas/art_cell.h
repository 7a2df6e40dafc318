// One cell of art as the art gives it: a character (a Unicode scalar, which
// the art's character set gave its byte or bytes), a VGA attribute, and
// for either layer an exact colour that stands in for the attribute's colour
// (a 24-bit colour, a 256-colour index, or a cell colour a format stores
// outright). The attribute stays the cell's colour wherever a layer has no
// exact colour, so 16-colour art keeps its palette, iCE and blink rules.
#pragma once

#include "colour.h"

#include <cstdint>

namespace vok {

struct ExactColour {
    enum class Kind : std::uint8_t {
        none,    // the attribute's colour through the art's palette
        indexed, // a 256-colour index, kept so a 256-colour terminal gets the index itself
        rgb,     // an 8-bit RGB colour
    };
    Kind kind = Kind::none;
    std::uint8_t index = 0; // with indexed
    Rgb8 rgb{};             // with rgb, and with indexed the index's standard value

    static constexpr ExactColour of_index(std::uint8_t i) { return {Kind::indexed, i, indexed256_value(i)}; }
    static constexpr ExactColour of_rgb(Rgb8 c) { return {Kind::rgb, 0, c}; }
    constexpr bool exact() const { return kind != Kind::none; }
    constexpr bool operator==(const ExactColour&) const = default;
};

struct ArtCell {
    char32_t ch = U' ';
    std::uint8_t attr = 0x07;
    ExactColour fg{};
    ExactColour bg{}; // an exact background never blinks
    constexpr bool operator==(const ArtCell&) const = default;
};

} // namespace vok
