// The role menu on the title picture: five items in a window over columns
// 57-78, rows 14-21, the highlighted one in white. Up/Down (and so H/P) move
// the highlight round the five, Enter chooses, Esc leaves without a role.
// Rows 20 and 21 under the menu box name those two keys and Ctrl-C, which
// quits at any time.
#pragma once

#include "app_state.h"

namespace vok {

// Sets role_code on Enter, leaves it on Esc. Returns with the cursor hidden,
// the whole screen as window, background 0 and text colour 15.
void run_role_menu(AppState& app);

} // namespace vok
