// The colour rules as one decision over the environment, the terminfo entry
// read through libtinfo (the database's own reader: it knows every place and
// format an entry may come in, the extended capabilities included).
#include "terminal/terminal_capabilities.h"

#include "shell_quote.h"

#include <algorithm>
#include <cstdlib>

// term.h defines a macro for every capability name; nothing below this point
// may use those names (columns, lines, bell and so on).
#include <term.h>

namespace vok {
namespace {

std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The part of a terminal name before its variants: "screen" of "screen.xterm-256color".
std::string_view base_name(std::string_view term) { return term.substr(0, term.find_first_of("-.+")); }

// Terminals known not to show 24-bit colour, whatever COLORTERM was inherited
// from the terminal they run in.
bool lacks_direct_colour(std::string_view term) {
    const std::string_view base = base_name(term);
    for (std::string_view known : {"screen", "linux", "ansi", "cons25", "sun", "mach", "hurd", "pcansi", "Eterm"})
        if (base == known) return true;
    return base.starts_with("vt");
}

// Terminals known to show no colours, for when their terminfo entry is missing.
bool colourless(std::string_view term) {
    const std::string_view base = base_name(term);
    return base == "dumb" || (base.starts_with("vt") && term != "vt525");
}

std::string refusal_for(std::string_view term) {
    const std::string_view override_hint = "; VOK_COLORS=16, 256 or 24bit overrides this.";
    if (term.empty()) return "TERM is not set, so the terminal's colours are unknown" + std::string(override_hint);
    return "TERM=" + shell_quote(term) + " shows no colours, and this program needs them" + std::string(override_hint);
}

} // namespace

TerminfoEntry read_terminfo(std::string_view term) {
    TerminfoEntry out;
    if (term.empty()) return out;
    const std::string name(term);
    TERMINAL* const before = cur_term;
    int status = 0;
    // No descriptor: only the entry is wanted, not the terminal's settings.
    if (setupterm(name.c_str(), -1, &status) != 0) return out;
    out.found = true;
    out.colours = std::max(tigetnum("colors"), -1);
    // RGB may be a flag, a number or a string; Tc is a flag.
    const char* rgb_string = tigetstr("RGB");
    out.direct = tigetflag("RGB") == 1 || tigetflag("Tc") == 1 || tigetnum("RGB") >= 0 ||
                 (rgb_string != nullptr && rgb_string != reinterpret_cast<char*>(-1));
    const char* rep = tigetstr("rep");
    out.repeat = rep != nullptr && rep != reinterpret_cast<char*>(-1);
    TERMINAL* const mine = cur_term;
    set_curterm(before);
    del_curterm(mine);
    return out;
}

std::optional<ColourDepth> colour_depth_named(std::string_view name) {
    if (name == "24bit") return ColourDepth::direct;
    if (name == "256") return ColourDepth::indexed256;
    if (name == "16") return ColourDepth::basic16;
    return std::nullopt;
}

namespace {

// The depth alone, before whether to ask.
ColourVerdict decide_depth(const ColourEnvironment& e) {
    if (!e.vok_colors.empty()) {
        if (const std::optional<ColourDepth> named = colour_depth_named(e.vok_colors)) return {named, {}};
        return {std::nullopt, "VOK_COLORS=" + shell_quote(e.vok_colors) + " is not one of 24bit, 256 or 16."};
    }
    const bool colorterm_direct = e.colorterm == "truecolor" || e.colorterm == "24bit";
    const bool colorterm_counts = colorterm_direct && !lacks_direct_colour(e.term);
    if (e.terminfo.found) {
        const int n = e.terminfo.colours;
        if (e.terminfo.direct || n >= (1 << 24)) return {ColourDepth::direct, {}};
        if (n < 8) return {std::nullopt, refusal_for(e.term)};
        if (colorterm_counts) return {ColourDepth::direct, {}};
        return {n >= 256 ? ColourDepth::indexed256 : ColourDepth::basic16, {}};
    }
    // No entry: the name alone decides.
    if (e.term.empty() || colourless(e.term)) return {std::nullopt, refusal_for(e.term)};
    if (colorterm_counts || e.term.find("direct") != std::string_view::npos) return {ColourDepth::direct, {}};
    if (lacks_direct_colour(e.term) && e.term.find("256") == std::string_view::npos) return {ColourDepth::basic16, {}};
    return {ColourDepth::indexed256, {}};
}

} // namespace

ColourVerdict colour_depth(const ColourEnvironment& e) {
    ColourVerdict verdict = decide_depth(e);
    verdict.ask_direct = verdict.depth == ColourDepth::indexed256 && e.vok_colors.empty() && e.colorterm.empty() &&
                         !lacks_direct_colour(e.term);
    return verdict;
}

ColourVerdict environment_colour_depth(std::optional<ColourDepth> asked) {
    const std::string_view term = env("TERM");
    const TerminfoEntry entry = read_terminfo(term);
    ColourVerdict verdict =
        asked ? ColourVerdict{asked, {}} : colour_depth({env("VOK_COLORS"), env("COLORTERM"), term, entry});
    verdict.repeat = entry.repeat;
    return verdict;
}

bool has_vga_palette(std::string_view term) { return base_name(term) == "linux"; }

} // namespace vok
