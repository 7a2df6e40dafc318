// The file display: one catalogue entry played line by line to the standard
// output channel in the chosen view mode, one line each 10 ms, with a key
// after every 25 lines when pausing is on; afterwards the 80x25 mode and the
// saved main screen come back.
#pragma once

#include "console.h"
#include "settings_line.h"

#include <string>

namespace vok {

// `path` is the entry's file in the operating system's spelling. A file that
// cannot be opened or read, or a failing standard output, ends the program
// through the run-time error exit.
void show_file(Console& console, const ViewerSettings& settings, const std::string& path);

} // namespace vok
