// The personal form's fields in the order they are asked.
#include "personal_form.h"

#include "form_steps.h"
#include "images.h"

#include <array>

namespace vok {

namespace {
using S = AnswerSheet;
using enum InputKind;

// Drives the personal form from one table, which run_personal_form hands to run_form_steps once
// the picture is up. Order matters: each yes/no step with a 3 owns the three entries right after
// it. A line's width is one more than its capacity, so handle, with offset 8 and width 27, takes
// 26 characters in columns 11 to 36. The alias has no accessor, because edit_alias works on the
// sheet directly.
constexpr std::array<FormStep, 18> kPersonalSteps{{
    {line, 5, 8, 27, personal_answer<&S::handle>},
    {alias, 5, 75, 0, nullptr},
    {line, 8, 11, 24, personal_answer<&S::real_name>},
    {line, 11, 6, 29, personal_answer<&S::city>},
    {line, 14, 10, 25, personal_answer<&S::province>},
    {date, 17, 24, 0, personal_answer<&S::birthday>},
    {phone, 20, 13, 0, personal_answer<&S::voice_phone>},
    {phone, 23, 13, 0, personal_answer<&S::data_phone>},
    {yes_no, 8, 74, 0, personal_answer<&S::in_other_groups>, 3},
    {line, 9, 43, 32, personal_answer<&S::other_group_1>},
    {line, 10, 43, 32, personal_answer<&S::other_group_2>},
    {line, 11, 43, 32, personal_answer<&S::other_group_3>},
    {yes_no, 14, 62, 0, personal_answer<&S::is_sysop>, 3},
    {line, 15, 51, 24, personal_answer<&S::bbs_name>},
    {phone, 16, 54, 0, personal_answer<&S::bbs_phone>},
    {line, 17, 46, 29, personal_answer<&S::nup>},
    {line, 20, 51, 24, personal_answer<&S::computer>},
    {line, 23, 53, 22, personal_answer<&S::modem>},
}};
} // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const FormStep> personal_form_steps() { return kPersonalSteps; }

// Clearing and drawing fall between the two fades, so the change of picture is not seen.
void run_personal_form(AppState& app) {
    Console& con = app.console;
    app.fader.fade_out();
    con.clear_screen();
    con.show_image(images::app_personal_image);
    app.fader.fade_in();
    con.set_cursor_shape(CursorShape::normal);
    run_form_steps(app, kPersonalSteps);
}

} // namespace vok
