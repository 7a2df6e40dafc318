// The personal information form: the applicant's identity and contact data,
// the alias that names the report, and two yes/no questions (other groups,
// sysop) whose "N" voids the three answers under each. Every run assigns every
// personal answer except the alias, which changes only when a letter is typed.
#pragma once

#include "app_state.h"
#include "form_steps.h"

#include <span>

namespace vok {

// Begins with its own fade_out; returns with the form on screen and the
// normal cursor.
void run_personal_form(AppState& app);

// The form's fields in the order they are asked.
std::span<const FormStep> personal_form_steps();

} // namespace vok
