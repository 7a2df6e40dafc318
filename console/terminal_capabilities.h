// What a terminal can do: which colours it takes (COLORTERM, then its compiled
// terminfo entry's extended RGB or Tc capability, then the name in TERM), and
// its answers to the start-up queries (cursor position, synchronized output).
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

// The start-up queries: whether synchronized output is known (DECRQM of mode
// 2026), then where the cursor is (CPR). Terminals answer in order, so the
// cursor answer arriving means any answer about the mode has come.
inline constexpr std::string_view kStartupQueries = "\x1b[?2026$p\x1b[6n";

struct TerminalAnswers {
    bool cursor_known = false;
    int cursor_row = 0, cursor_col = 0;
    bool synchronized_output = false;
};

// Removes complete answers to the start-up queries from `input`, recording
// them; everything else (keys typed ahead) stays in order.
void take_answers(std::string& input, TerminalAnswers& answers);

} // namespace vok
