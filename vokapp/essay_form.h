// The essay: nine free-text lines typed into the rows 15 to 23 of the essay
// box, one line each, final once Enter is pressed. Line 10 is never asked.
#pragma once

#include "app_state.h"

namespace vok {

// The caller has faded out before the call.
void run_essay_form(AppState& app);

} // namespace vok
