// Text from the user (a file name, an option or its value) made safe to echo
// in a message, quoted as a shell would take it back: plain when every
// character is safe, in '...' when it holds blanks or shell specials, and in
// $'...' with escapes when it holds a byte a terminal could act on (C0 and C1
// controls, DEL, bytes that are not UTF-8), so no control byte reaches the
// terminal through a message.
#pragma once

#include <string>
#include <string_view>

namespace vok {

enum class Quotes {
    when_needed, // a name standing on its own: "cannot open NAME: reason"
    always,      // a word inside a sentence: "invalid speed '0'"
};

std::string shell_quote(std::string_view text, Quotes quotes = Quotes::when_needed);

} // namespace vok
