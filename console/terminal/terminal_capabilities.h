// What a terminal can do: how many colours it shows (the VOK_COLORS override,
// then its terminfo entry as ncurses' libtinfo reads it, then COLORTERM, then
// the name in TERM), whether it shows colours at all, and whether to ask the
// terminal itself about 24-bit colour.
#pragma once

#include "colour.h"

#include <optional>
#include <string>
#include <string_view>

namespace vok {

// What a terminfo entry says about colours and the drawing they allow.
struct TerminfoEntry {
    bool found = false;  // the entry exists
    int colours = -1;    // its `colors` number; -1 when it has none
    bool direct = false; // it carries the extended capability RGB or Tc (24-bit colour)
    bool repeat = false; // it has `rep`: the terminal repeats the preceding character (CSI n b)
    constexpr bool operator==(const TerminfoEntry&) const = default;
};

// The entry of `term` from the terminfo database ($TERMINFO, ~/.terminfo,
// $TERMINFO_DIRS and the system's directories).
TerminfoEntry read_terminfo(std::string_view term);

// The variables that decide the colours; empty when unset.
struct ColourEnvironment {
    std::string_view vok_colors; // the user's override: 24bit, 256 or 16
    std::string_view colorterm;
    std::string_view term;
    TerminfoEntry terminfo;
};

// The colour depth to draw in, or why the program must not start.
struct ColourVerdict {
    std::optional<ColourDepth> depth;
    std::string refusal; // one line for standard error when depth is empty
    bool repeat = false; // the entry has `rep`, so runs may go out as a repeat once the terminal shows it does
    // Nothing said how many colours (no override, no COLORTERM) and 256 were
    // found: the terminal is asked whether it keeps a 24-bit colour.
    bool ask_direct = false;
};

// The depth a user names: "24bit", "256" or "16" (VOK_COLORS, --colors).
std::optional<ColourDepth> colour_depth_named(std::string_view name);

ColourVerdict colour_depth(const ColourEnvironment& environment);
// The colour depth the environment of this process says: VOK_COLORS, COLORTERM,
// TERM and TERM's terminfo entry, which is read once, here. A depth `asked`
// for on the command line counts as VOK_COLORS would and before it.
ColourVerdict environment_colour_depth(std::optional<ColourDepth> asked = std::nullopt);

// A terminal type whose palette is the VGA one, so asking for it is needless
// (the linux console shows an OSC query as text).
bool has_vga_palette(std::string_view term);

} // namespace vok
