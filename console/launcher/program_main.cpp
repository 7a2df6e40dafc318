// Runs a program on the real terminal: the terminal is handed back before the
// exit code is returned, whichever way the program ended; after a Ctrl-Break,
// a run-time error or an exception the cursor goes below the picture.
#include "program_main.h"

#include "program_exit.h"
#include "terminal/terminal_platform.h"

#include <cerrno>
#include <cstdio>

namespace vok {

int run_on_terminal(const std::function<void(Console&)>& program, std::optional<SoundChoice> sound,
                    std::optional<ColourDepth> colours, ProgramExit* ended) {
    TerminalPlatform platform(sound, colours);
    if (const std::string error = platform.open(); !error.empty()) {
        // Named as every command-line program names itself before its message.
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
        return 1;
    }
    platform.start();
    int code = 0;
    bool prompt_below = false;
    try {
        Console console(platform);
        program(console);
        platform.present(console.frame());
    } catch (const ProgramExit& exit) {
        code = exit.code;
        prompt_below = exit.prompt_below;
        if (ended != nullptr) *ended = exit;
    } catch (...) {
        platform.restore(true);
        throw;
    }
    platform.restore(prompt_below);
    return code & 0xFF;
}

} // namespace vok
