// What the viewer's command line asks for, decided before any terminal is
// touched: browse a folder (the current one or DIR), show one FILE, print
// files as text, or an answer that is already complete (help, version, a
// usage error, a missing file), with its text and exit code.
#pragma once

#include "colour.h"
#include "settings_line.h"
#include "sound/sound_choice.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vok {

struct ViewCommand {
    enum class Action { browse, show, print, answer };
    Action action = Action::browse;
    std::string folder;             // browse: where to start; empty: here
    std::vector<std::string> files; // show: the one file; print: every file
    std::optional<ColourDepth> colours;
    ViewerSettings settings; // the view mode and the pace to start with
    std::optional<SoundChoice> sound;
    // answer: what goes to standard output and standard error, and the code.
    std::string out, err;
    int exit_code = 0;
};

// `args` are the arguments after the program name.
ViewCommand read_view_command(std::span<const char* const> args);

} // namespace vok
