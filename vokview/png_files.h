// vokview --png: each file drawn in pixels and written as a PNG, to the one
// name given (or standard output), or into a folder as NAME.png, the way the
// art archives make a picture of every file of a pack. A file that cannot be
// drawn is told on standard error and the others are still drawn; on a
// terminal a progress line says which file of how many is being drawn.
#pragma once

#include "view_command.h"

#include <string>
#include <vector>

namespace vok {

// The art files of a folder, sorted by name: regular files, not hidden,
// with an extension of art (ans asc adf avt bin cia diz drk ice idf lit nfo
// pcb tnd txt vok xb, in any case) or a SAUCE record of character art, binary
// text or XBin.
std::vector<std::string> art_files_in(const std::string& folder);

// The PNG of `file` in folder `out`: its name and ".png" ("stdin.png" for -).
std::string png_name_in(const std::string& out, const std::string& file);

// Carries out a png command; the exit code: 0 when every PNG was written, else 1.
int write_pngs(const ViewCommand& command);

} // namespace vok
