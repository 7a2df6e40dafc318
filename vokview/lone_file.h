// One file shown on its own, as `vokview FILE` does: the viewer's display of
// the file (view mode, pace, pausing, the final wait with its scrolling
// back) with no intro, list or exit picture around it. The key that ends the
// final wait ends the program with exit code 0 and leaves the art on the
// screen, the cursor on the line below it for the shell's prompt.
#pragma once

#include "console.h"
#include "settings_line.h"

#include <string>

namespace vok {

[[noreturn]] void show_lone_file(Console& console, const ViewerSettings& settings, const std::string& path);

} // namespace vok
