// Files shown on their own, as `vokview FILE...` does: the viewer's display of
// each file in turn (view mode, pace, pausing, the final wait with its
// scrolling back) with no intro, list or exit picture around them. The key
// that ends a final wait shows the next file, or, when it is Esc or q or the
// file was the last, ends the program and leaves the art on the screen, the
// cursor on the line below it for the shell's prompt. The exit code is 0, or 1
// when a file was not shown (a picture that does not load, a record of another
// kind of file): its notice stays on the screen until a key, and a line for
// standard error naming the file is added to `not_shown`.
#pragma once

#include "console.h"
#include "settings_line.h"

#include <span>
#include <string>

namespace vok {

[[noreturn]] void show_lone_files(Console& console, const ViewerSettings& settings, std::span<const std::string> paths,
                                  std::string* not_shown = nullptr);

} // namespace vok
