// Where the speaker's tones go: a tone through the session's sound server,
// the terminal bell, or nowhere. Chosen by the --sound option of a program or
// the VOK_SOUND environment variable; without either the speaker decides.
#pragma once

#include "shell_quote.h"

#include <optional>
#include <string>
#include <string_view>

namespace vok {

enum class SoundChoice { tone, bell, off };

// "tone", "bell" or "off", exactly; anything else is no choice.
inline std::optional<SoundChoice> parse_sound_choice(std::string_view text) {
    if (text == "tone") return SoundChoice::tone;
    if (text == "bell") return SoundChoice::bell;
    if (text == "off") return SoundChoice::off;
    return std::nullopt;
}

// The usage error for a --sound word that is no choice.
inline std::string sound_choice_error(std::string_view text) {
    return "invalid sound " + shell_quote(text, Quotes::always) + " (tone, bell or off)";
}

} // namespace vok
