// The five role questionnaires, one table each: the role's picture and its
// steps into the shared role answers. A form writes only the entries of its
// table; the rest keep what they hold (empty for the whole run).
#pragma once

#include "app_state.h"
#include "form_steps.h"
#include "machine/screen_image.h"

#include <span>

namespace vok {

struct RoleForm {
    char role_code;
    const ScreenImage* picture;
    std::span<const FormStep> steps;
};

// The form of a role code; nullptr for 0 (no role chosen).
const RoleForm* find_role_form(char role_code);

// Clears, shows the picture, fades in and runs the steps. The caller has faded
// out and set the normal cursor.
void run_role_form(AppState& app, const RoleForm& form);

} // namespace vok
