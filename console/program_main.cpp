// Runs a program on the real terminal: the terminal is handed back before the
// exit code is returned, whichever way the program ended.
#include "program_main.h"

#include "program_exit.h"
#include "terminal_platform.h"

#include <cstdio>

namespace vok {

int run_on_terminal(const std::function<void(Console&)>& program, std::optional<SoundChoice> sound) {
    TerminalPlatform platform(sound);
    if (const std::string error = platform.open(); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    platform.start();
    int code = 0;
    try {
        Console console(platform);
        program(console);
        platform.present(console.machine());
    } catch (const ProgramExit& exit) {
        code = exit.code;
    } catch (...) {
        platform.restore();
        throw;
    }
    platform.restore();
    return code & 0xFF;
}

} // namespace vok
