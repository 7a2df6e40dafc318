// The generator's run: the role menu once, then passes of the personal form,
// the role form, the essay and the closing question until the applicant
// confirms with Y; then the report, the exit picture and exit code 0.
#pragma once

#include "app_state.h"

namespace vok {

// Never returns: ends through Console::end_program (or a failure exit).
[[noreturn]] void run_main_sequence(AppState& app);

// The closing question; returns the key that answered it ('Y', 'y', 'N' or
// 'n') after the text that follows it has been dismissed with a key.
char ask_closing_question(Console& console);

// The whole program on a console: a fresh state, then the main sequence.
[[noreturn]] void run_generator(Console& console);

} // namespace vok
