// Runs a form's table of input steps.
#include "form_steps.h"

#include "field_editor.h"
#include "pattern_fields.h"

namespace vok {

// Walks the table in order, sends each step to the editor for its kind and stores the returned
// text through the step's accessor. The line, date and phone editors take their row from the
// cursor, so it is placed first; the alias and yes/no editors position themselves.
void run_form_steps(AppState& app, std::span<const FormStep> steps) {
    Console& con = app.console;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const FormStep& step = steps[i];
        switch (step.kind) {
        case InputKind::line:
            con.goto_xy(1, step.row);
            step.answer(app.sheet).assign(edit_line(con, step.column, step.width));
            break;
        case InputKind::date:
            con.goto_xy(1, step.row);
            step.answer(app.sheet).assign(edit_date(con, step.column));
            break;
        case InputKind::phone:
            con.goto_xy(1, step.row);
            step.answer(app.sheet).assign(edit_phone(con, step.column));
            break;
        case InputKind::alias: edit_alias(con, app.sheet.alias); break;
        case InputKind::yes_no: {
            const char answer = ask_yes_no(con, step.column, step.row);
            step.answer(app.sheet).assign(answer == 'Y' ? "Y" : "N");
            if (answer == 'N') {
                // With i = 8 and three dependents, steps 9 to 11 get "N/A" and i becomes 11, so
                // the loop's own ++i resumes at step 12. The table must hold that many steps after
                // the question.
                for (int d = 1; d <= step.dependents; ++d)
                    steps[i + d].answer(app.sheet).assign("N/A");
                i += static_cast<std::size_t>(step.dependents);
            }
            break;
        }
        }
    }
}

} // namespace vok
