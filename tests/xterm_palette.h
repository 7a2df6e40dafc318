// xterm's default 16 colours, as it answers for them: a palette that the VGA
// match gets wrong, and what a terminal held before a program set its entries.
#pragma once

#include "colour.h"

#include <array>

namespace vok::test {

inline constexpr std::array<Rgb8, 16> kXtermPalette = {{
    {0, 0, 0},
    {205, 0, 0},
    {0, 205, 0},
    {205, 205, 0},
    {0, 0, 238},
    {205, 0, 205},
    {0, 205, 205},
    {229, 229, 229},
    {127, 127, 127},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {92, 92, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

} // namespace vok::test
