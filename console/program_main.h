// Runs a program on the real terminal: sets the terminal up, builds the
// Console, runs the body, and turns ProgramExit into the exit code after the
// terminal has been restored.
#pragma once

#include "console.h"

#include <functional>

namespace vok {

int run_on_terminal(const std::function<void(Console&)>& program);

} // namespace vok
