// What the viewer's command line asks for, decided before any terminal is
// touched: browse a folder (the current one or DIR) with a first mask, show
// each FILE in turn, print files as text, or an answer that is already
// complete (help, version, a usage error, no file that can be shown), with
// its text and exit code. With --png it writes pictures instead: one file's
// to a PNG, or each file's (those given, or a folder's art files) into a
// folder.
#pragma once

#include "art_png.h"
#include "colour.h"
#include "file_catalogue.h"
#include "sound/sound_choice.h"
#include "viewer_settings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// A file on disk that is a pack by its first bytes and name and lists as one:
// browsed as a folder, never printed or shown as art. A file that only looks
// like one (its listing fails at once) is taken as the file it is.
bool is_listed_pack(const std::string& path);

struct ViewCommand {
    enum class Action { browse, show, print, png, answer };
    Action action = Action::browse;
    std::string folder;             // browse: where to start; empty: here
    std::string pack;               // browse: a pack opened as a folder at start (vokview PACK.ZIP)
    std::string mask{kUsualMask};   // browse: the catalogue's first mask (CP437, upper case)
    std::vector<std::string> files; // show: the files that can be opened, in order; print, png: every file
    std::string png_out;            // png: the PNG's name (- for standard output), or with png_folder the folder
    bool png_folder = false;        // png: one PNG per file into the folder png_out
    PngLook png_look;               // png: the letter spacing and aspect chosen by hand
    std::optional<ColourDepth> colours;
    ViewerSettings settings; // the view mode and the pace to start with
    std::optional<SoundChoice> sound;
    // answer: what goes to standard output and standard error, and the code;
    // show: the reports of the files that cannot be opened, for standard
    // error once the terminal is given back, and 1 when there are any.
    std::string out, err;
    int exit_code = 0;
};

// "vokview: cannot VERB NAME: its SAUCE record says it is KIND" and a line
// end: the refusal of a file that is not character art.
std::string not_art(const std::string& name, std::string_view verb, std::string_view kind);

// `args` are the arguments after the program name.
ViewCommand read_view_command(std::span<const char* const> args);

} // namespace vok
