// The questionnaire tables of the ANSi artist, VGA artist, musician, coder and
// courier.
#include "role_forms.h"

#include "images.h"

#include <array>

namespace vok {

namespace {
using enum InputKind;

// Holds one step table per role, finds the one for a role code and runs it on its picture through
// run_form_steps. All the tables write into the same numbered answers, so an entry's place depends
// on the role: entry 4 is typed on row 14 in this form but on row 8 in the courier's. Entries
// count from 1, role_answer<1> being element 0 of the sheet's array.
constexpr std::array<FormStep, 8> kAnsiArtist{{
    {line, 5, 38, 37, role_answer<1>},
    {line, 8, 35, 40, role_answer<2>},
    {line, 11, 29, 46, role_answer<3>},
    {line, 14, 39, 36, role_answer<4>},
    {line, 17, 20, 14, role_answer<5>},
    {line, 17, 60, 15, role_answer<6>},
    {line, 20, 41, 34, role_answer<7>},
    {line, 23, 42, 33, role_answer<8>},
}};

// Has six steps, so entries 7 and up are not written for this role.
constexpr std::array<FormStep, 6> kVgaArtist{{
    {line, 5, 38, 37, role_answer<1>},
    {line, 8, 37, 38, role_answer<2>},
    {line, 11, 35, 40, role_answer<3>},
    {line, 14, 29, 46, role_answer<4>},
    {line, 17, 31, 44, role_answer<5>},
    {line, 20, 43, 32, role_answer<6>},
}};

// Entries 5 and 6 share row 17 without touching: one covers columns 15 to 35, the other columns 60
// to 76.
constexpr std::array<FormStep, 8> kMusician{{
    {line, 5, 38, 37, role_answer<1>},
    {line, 8, 35, 40, role_answer<2>},
    {line, 11, 29, 46, role_answer<3>},
    {line, 14, 37, 38, role_answer<4>},
    {line, 17, 12, 22, role_answer<5>},
    {line, 17, 57, 18, role_answer<6>},
    {line, 20, 41, 34, role_answer<7>},
    {line, 23, 43, 32, role_answer<8>},
}};

// The two yes/no steps on row 20 own no dependents, so "N" is stored and the next step is asked as
// usual.
constexpr std::array<FormStep, 8> kCoder{{
    {line, 5, 32, 43, role_answer<1>},
    {line, 8, 35, 40, role_answer<2>},
    {line, 11, 35, 40, role_answer<3>},
    {line, 14, 29, 46, role_answer<4>},
    {line, 17, 47, 28, role_answer<5>},
    {yes_no, 20, 35, 0, role_answer<6>},
    {yes_no, 20, 76, 0, role_answer<7>},
    {line, 23, 37, 38, role_answer<8>},
}};

// "N" on row 5 puts "N/A" in entries 2 to 4 and goes on to entry 5 on row 12. The yes/no on row 17
// owns nothing, so entry 9 beside it is asked either way.
constexpr std::array<FormStep, 11> kCourier{{
    {yes_no, 5, 44, 0, role_answer<1>, 3},
    {line, 6, 2, 73, role_answer<2>},
    {line, 7, 2, 73, role_answer<3>},
    {line, 8, 2, 73, role_answer<4>},
    {line, 12, 2, 73, role_answer<5>},
    {line, 13, 2, 73, role_answer<6>},
    {line, 14, 2, 73, role_answer<7>},
    {yes_no, 17, 32, 0, role_answer<8>},
    {line, 17, 64, 11, role_answer<9>},
    {line, 20, 17, 17, role_answer<10>},
    {line, 20, 55, 20, role_answer<11>},
}};

// The codes must match those the role menu stores, or find_role_form finds nothing and the form is
// skipped.
constexpr std::array<RoleForm, 5> kRoleForms{{
    {'A', &images::app_ansi_form_image, kAnsiArtist},
    {'V', &images::app_vga_form_image, kVgaArtist},
    {'M', &images::app_musician_form_image, kMusician},
    {'C', &images::app_coder_form_image, kCoder},
    {'U', &images::app_courier_form_image, kCourier},
}};
} // namespace

// The result points into the static table, so the caller may keep it across passes and must not
// free it.
const RoleForm* find_role_form(char role_code) {
    for (const RoleForm& form : kRoleForms)
        if (form.role_code == role_code) return &form;
    return nullptr;
}

void run_role_form(AppState& app, const RoleForm& form) {
    Console& con = app.console;
    con.clear_screen();
    con.show_image(*form.picture);
    app.fader.fade_in();
    run_form_steps(app, form.steps);
}

} // namespace vok
