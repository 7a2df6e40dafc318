// vokview: the art viewer. The command line is read and answered before the
// terminal is opened, so --help, --version, --print and every error work
// anywhere.
#include "art_image.h"
#include "art_print.h"
#include "command_line.h"
#include "lone_file.h"
#include "pack_member.h"
#include "png_files.h"
#include "program_main.h"
#include "shell_quote.h"
#include "terminal/terminal_capabilities.h"
#include "view_command.h"
#include "viewer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// The line for a path that names a pack, with the spelling of one of its members.
void refuse_pack(const std::string& path) {
    std::fprintf(stderr, "vokview: cannot print %s: %s\n", vok::shell_quote(path).c_str(),
                 vok::pack_refusal(path).c_str());
}

// Each file through the driver and out as text as it is read; a file that
// cannot be read is told and the others still printed, as cat does.
int print_files(const vok::ViewCommand& command) {
    vok::ColourPen pen(print_depth(command));
    int code = 0;
    for (const std::string& path : command.files) {
        const int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        vok::PrintOutcome outcome{vok::PrintOutcome::Kind::read_error, errno};
        if (fd >= 0 && vok::is_listed_pack(path)) {
            // A pack's bytes are no picture: its members are printed by name.
            refuse_pack(path);
            ::close(fd);
            code = 1;
            continue;
        }
        if (fd >= 0) {
            outcome = vok::print_art_stream(fd, stdout, pen, command.settings.view_mode, path, command.settings.layout,
                                            command.settings.charset);
        } else if (path != "-" && (errno == ENOTDIR || errno == ENOENT)) {
            // PACK.ZIP/MEMBER: the member read into memory, printed as the same file outside the pack is.
            if (std::optional<vok::PackMember> member = vok::read_pack_member(path)) {
                if (!member->why.empty()) {
                    std::fprintf(stderr, "vokview: cannot print %s: %s\n", vok::shell_quote(path).c_str(),
                                 member->why.c_str());
                    code = 1;
                    continue;
                }
                vok::MemorySource source(member->bytes);
                outcome = vok::print_art_source(source, stdout, pen, command.settings.view_mode, member->member,
                                                command.settings.layout, command.settings.charset);
            }
        }
        if (fd > STDIN_FILENO) ::close(fd);
        using Kind = vok::PrintOutcome::Kind;
        if (outcome.kind == Kind::write_error) break;
        if (outcome.kind == Kind::read_error) {
            std::fprintf(stderr, "vokview: cannot read %s: %s\n", vok::shell_quote(path).c_str(),
                         std::strerror(outcome.error));
            code = 1;
        } else if (outcome.cut) {
            std::fprintf(stderr, "vokview: %s: only its first %zu cells are printed\n", vok::shell_quote(path).c_str(),
                         vok::kMaxArtCells);
            code = 1;
        } else if (outcome.open_string > 0) {
            // Printed; but what a string that never ended hid is told.
            std::fprintf(stderr, "vokview: %s: its last %u bytes are inside a control string that never ends\n",
                         vok::shell_quote(path).c_str(), outcome.open_string);
        } else if (outcome.kind == Kind::not_art) {
            std::fputs(vok::not_art(path, "print", outcome.why).c_str(), stderr);
            code = 1;
        } else if (outcome.kind == Kind::not_loaded) {
            std::fprintf(stderr, "vokview: cannot print %s: %s\n", vok::shell_quote(path).c_str(), outcome.why.c_str());
            code = 1;
        }
        if (outcome.unbelieved_width > 0)
            // Printed, at the width of art without one; the record's claim is told.
            std::fprintf(stderr, "vokview: %s: its record says %d columns, more than the %d kept: printed %d wide\n",
                         vok::shell_quote(path).c_str(), outcome.unbelieved_width, vok::kArtMaxWidth, vok::kColumns);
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
    case vok::ViewCommand::Action::png: return vok::write_pngs(command);
    case vok::ViewCommand::Action::show: {
        std::string not_shown;
        const int code = vok::run_on_terminal(
            [&command, &not_shown](vok::Console& con) {
                vok::show_lone_files(con, command.settings, command.files, &not_shown);
            },
            command.sound, command.colours);
        // The files that could not be opened or shown are told below the art, where they are seen.
        std::fputs(command.err.c_str(), stderr);
        std::fputs(not_shown.c_str(), stderr);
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
        [&command](vok::Console& con) { vok::Viewer(con, command.settings, command.mask, command.pack).run(); },
        command.sound, command.colours);
}
