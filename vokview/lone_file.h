// Files shown on their own, as `vokview FILE...` does: the viewer's display of
// each file in turn (view mode, pace, pausing, the final wait with its
// scrolling back) with no intro, list or exit picture around them. The key
// that ends a final wait shows the next file, or, when it is Esc or q or the
// file was the last, ends the program with exit code 0 and leaves the art on
// the screen, the cursor on the line below it for the shell's prompt.
#pragma once

#include "console.h"
#include "settings_line.h"

#include <span>
#include <string>

namespace vok {

[[noreturn]] void show_lone_files(Console& console, const ViewerSettings& settings, std::span<const std::string> paths);

} // namespace vok
