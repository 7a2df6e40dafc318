// Runs a program on the real terminal: sets the terminal up, builds the
// Console, runs the body, and turns ProgramExit into the exit code after the
// terminal has been restored.
#pragma once

#include "colour.h"
#include "console.h"
#include "program_exit.h"
#include "sound/sound_choice.h"

#include <functional>
#include <optional>

namespace vok {

// sound: the program's --sound option; nullopt leaves the choice to VOK_SOUND,
// else to the speaker. colours: its --colors option, which counts as
// VOK_COLORS would; nullopt leaves the depth to the environment. ended, when
// given, receives the ProgramExit the program ended with, for what the
// program says once the terminal is back.
int run_on_terminal(const std::function<void(Console&)>& program, std::optional<SoundChoice> sound = std::nullopt,
                    std::optional<ColourDepth> colours = std::nullopt, ProgramExit* ended = nullptr);

} // namespace vok
