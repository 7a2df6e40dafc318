// How a program ends: end_program, Ctrl-Break and run-time errors throw
// ProgramExit, which main() turns into the exit code after the platform has
// restored the terminal. Nothing may catch it on the way up.
#pragma once

#include <cstdint>
#include <string>

namespace vok {

struct ProgramExit {
    int code = 0;
    // The end left the cursor where the shell's prompt must not go (after the
    // ^C line of a Ctrl-Break or a run-time error line): it goes below the picture.
    bool prompt_below = false;
    // A run-time error of a named file: its name as the program gave it, and
    // the errno value behind the failure (0 where the failure had none), for
    // the program to say after the terminal is handed back.
    std::string file;
    int cause = 0;
};

// The DOS run-time error codes the console reports.
enum RunTimeErrorCode : int {
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kDiskReadError = 100,
    kDiskWriteError = 101,
    kFileNotAssigned = 102,
    kFileNotOpen = 103,
    kFileNotOpenForInput = 104,
    kFileNotOpenForOutput = 105,
};

// Maps an errno value to the code above; `writing` picks 101 over 100 for
// errors that have no code of their own.
int dos_error_from_errno(int err, bool writing);

} // namespace vok
