// Which colours a terminal takes: COLORTERM, then the terminal's compiled
// terminfo entry (its extended RGB or Tc capability), then the name in TERM.
#pragma once

#include "renderer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// True when a compiled terminfo entry carries the extended capability RGB or
// Tc (24-bit colour); false for a malformed entry.
bool terminfo_has_direct_colour(std::span<const std::uint8_t> entry);

// The compiled terminfo entry of `term` from the usual places ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo, /usr/share/terminfo).
std::optional<std::vector<std::uint8_t>> read_terminfo(std::string_view term);

// colorterm and term are the environment's values (empty when unset).
ColourDepth colour_depth(std::string_view colorterm, std::string_view term,
                         const std::optional<std::vector<std::uint8_t>>& entry);

} // namespace vok
