// A form as a table of input steps, run in order: free-text, date and telephone
// fields on a row (the cursor is put at column 1 of the row first), the alias
// field, and yes/no prompts. A yes/no step may own the steps that follow it:
// they run only after "Y"; after "N" each of their answers becomes "N/A".
#pragma once

#include "answer_sheet.h"
#include "app_state.h"

#include <span>

namespace vok {

enum class InputKind { line, date, phone, alias, yes_no };

struct FormStep {
    InputKind kind;
    int row;
    int column;                      // line: the offset; date and phone: the first slot; yes_no: the cell
    int width;                       // line only
    Answer& (*answer)(AnswerSheet&); // none for the alias, which edits the sheet's alias itself
    int dependents = 0;              // yes_no only
};

template <Answer AnswerSheet::*Field> Answer& personal_answer(AnswerSheet& sheet) { return sheet.*Field; }
template <int Entry> Answer& role_answer(AnswerSheet& sheet) { return sheet.role_answer[Entry - 1]; }

void run_form_steps(AppState& app, std::span<const FormStep> steps);

} // namespace vok
