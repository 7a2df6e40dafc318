// vokview: the art viewer. The command line is read and answered before the
// terminal is opened, so --help, --version, --print and every error work
// anywhere.
#include "art_canvas.h"
#include "art_print.h"
#include "command_line.h"
#include "lone_file.h"
#include "program_main.h"
#include "shell_quote.h"
#include "terminal/terminal_capabilities.h"
#include "view_command.h"
#include "viewer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// --colors, else what the environment says of the terminal, else 24-bit (a
// file or a pipe with no terminal named at all, or one that takes none).
vok::ColourDepth print_depth(const vok::ViewCommand& command) {
    if (command.colours) return *command.colours;
    const vok::ColourVerdict verdict = vok::environment_colour_depth();
    if (verdict.depth) return *verdict.depth;
    if (const char* asked = std::getenv("VOK_COLORS"); asked != nullptr && *asked != '\0')
        std::fprintf(stderr, "vokview: %s\n", verdict.refusal.c_str());
    return vok::ColourDepth::direct;
}

vok::ArtCanvas draw_standard_input(vok::ViewMode mode) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t piece[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, piece, sizeof piece);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::system_error(errno, std::generic_category());
        bytes.insert(bytes.end(), piece, piece + n);
    }
    return vok::draw_art(bytes, mode);
}

// Each file through the driver and out as text; a file that cannot be read
// is told and the others still printed, as cat does.
int print_files(const vok::ViewCommand& command) {
    vok::ColourPen pen(print_depth(command));
    const vok::ViewMode mode = command.settings.view_mode;
    int code = 0;
    std::string out;
    for (const std::string& path : command.files) {
        out.clear();
        try {
            vok::print_art(out, path == "-" ? draw_standard_input(mode) : vok::draw_art_file(path, mode), pen);
        } catch (const std::system_error& e) {
            std::fprintf(stderr, "vokview: cannot read %s: %s\n", vok::shell_quote(path).c_str(),
                         std::strerror(e.code().value()));
            code = 1;
            continue;
        }
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) break;
    }
    return vok::finish_output("vokview", code);
}

} // namespace

int main(int argc, char** argv) {
    const vok::ViewCommand command = vok::read_view_command({argv + 1, argv + argc});
    switch (command.action) {
    case vok::ViewCommand::Action::answer:
        std::fputs(command.err.c_str(), stderr);
        std::fputs(command.out.c_str(), stdout);
        return vok::finish_output("vokview", command.exit_code);
    case vok::ViewCommand::Action::print: return print_files(command);
    case vok::ViewCommand::Action::show: {
        const int code = vok::run_on_terminal(
            [&command](vok::Console& con) { vok::show_lone_files(con, command.settings, command.files); },
            command.sound, command.colours);
        // The files that could not be opened are told below the art, where they are seen.
        std::fputs(command.err.c_str(), stderr);
        return code != 0 ? code : command.exit_code;
    }
    case vok::ViewCommand::Action::browse: break;
    }
    // Starting in DIR is starting as if the viewer had been started there.
    if (!command.folder.empty() && ::chdir(command.folder.c_str()) != 0) {
        std::fprintf(stderr, "vokview: cannot open %s: %s\n", vok::shell_quote(command.folder).c_str(),
                     std::strerror(errno));
        return 1;
    }
    return vok::run_on_terminal(
        [&command](vok::Console& con) { vok::Viewer(con, command.settings, command.mask).run(); }, command.sound,
        command.colours);
}
