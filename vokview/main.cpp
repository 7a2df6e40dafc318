// vokview: the art viewer. The command line is read and answered before the
// terminal is opened, so --help, --version and every error work anywhere.
#include "command_line.h"
#include "program_main.h"
#include "view_command.h"
#include "viewer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    const vok::ViewCommand command = vok::read_view_command({argv + 1, argv + argc});
    switch (command.action) {
    case vok::ViewCommand::Action::answer:
        std::fputs(command.err.c_str(), stderr);
        std::fputs(command.out.c_str(), stdout);
        return vok::finish_output("vokview", command.exit_code);
    case vok::ViewCommand::Action::show:
    case vok::ViewCommand::Action::print:
        std::fputs("vokview: showing or printing a single file is not built yet\n", stderr);
        return 1;
    case vok::ViewCommand::Action::browse: break;
    }
    // Starting in DIR is starting as if the viewer had been started there.
    if (!command.folder.empty() && ::chdir(command.folder.c_str()) != 0) {
        std::fprintf(stderr, "vokview: cannot open '%s': %s\n", command.folder.c_str(), std::strerror(errno));
        return 1;
    }
    return vok::run_on_terminal([](vok::Console& con) { vok::Viewer(con).run(); });
}
