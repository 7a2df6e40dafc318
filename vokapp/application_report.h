// The application report: a CP437 text file in the current directory named
// from the alias followed by "-vok.app", with fixed separator lines, headings
// and one line per answer (a 32-character label, then the answer as stored).
// CR LF ends every line but the closing separator; no end-of-file byte follows.
#pragma once

#include "answer_sheet.h"
#include "console.h"
#include "program_exit.h"

#include <string>

namespace vok {

// The operating system's spelling of the report name. The alias can hold any
// byte, so it is made a plain file name: "/", "\", ":" and control codes
// become "_", and bytes above 127 become their characters in UTF-8. No name
// starts with "-", which a command would take for an option: a leading "-"
// becomes "_", and an empty alias gives "noalias-vok.app".
std::string report_file_name(const Alias& alias);

// Writes the report from the sheet into a new file beside its name and puts
// it in the place of any earlier report only once it is complete on disk.
// Returns only when the file was written and closed; every failure ends the
// program through the run-time error exit, removes the new file and leaves an
// earlier report as it was.
void write_report(Console& console, const AnswerSheet& sheet);

// For standard error once the terminal is back, after a run-time error of the
// report: "cannot write NAME: CAUSE", the name quoted as the shell takes it
// back and the cause as the system words it. Empty for any other end.
std::string report_failure(const ProgramExit& exit);

} // namespace vok
