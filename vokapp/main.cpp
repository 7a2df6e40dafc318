// vokapp: the application generator. Its only option says where its tones
// go; --help and --version answer without touching the terminal.
#include "application_report.h"
#include "command_line.h"
#include "main_sequence.h"
#include "program_main.h"
#include "shell_quote.h"
#include "sound/sound_choice.h"

#include <cstdio>

namespace {

// The exit statuses listed here have to match main: its usage-error branch returns 2, and
// otherwise it hands on the value of finish_output or run_on_terminal.
constexpr const char* kUsage = "Usage: vokapp [--sound=WHERE]\n"
                               "  or:  vokapp --help | --version\n"
                               "Fill in an application to the group on full-screen forms; it is written\n"
                               "to NN-vok.app in the current folder, NN being your two-letter alias.\n"
                               "\n"
                               "      --sound=WHERE  tones: tone (the sound server), bell (the terminal's\n"
                               "                     bell) or off; default: $VOK_SOUND, else as the\n"
                               "                     session allows\n"
                               "  -h, --help         show this help and exit\n"
                               "  -V, --version      show the version and exit\n"
                               "\n"
                               "Ctrl-C quits at any time (no report is written). Esc in the role menu\n"
                               "goes on with none of the roles. The keys are described in vokapp(1).\n"
                               "\n"
                               "Exit status: 0 when the report is written; 1 when the terminal does not\n"
                               "suit; 2 for a usage error; 255 after Ctrl-C; a DOS run-time error code\n"
                               "(2-5, 100-105) when the report cannot be written.\n";

// These ids tie a row of kOptions to the places in main that ask for it, through line.value or
// option.id.
enum Option { kSound, kHelp, kVersion };
// Only "sound" takes a value, marked by the fourth member; its 0 means that it has no one-letter
// form.
constexpr vok::OptionSpec kOptions[] = {
    {kSound, "sound", 0, true},
    {kHelp, "help", 'h'},
    {kVersion, "version", 'V'},
};

} // namespace

// Checks the command line completely before the terminal is taken over. One string holds the first
// problem found, and each later check runs only while it is empty.
int main(int argc, char** argv) {
    const vok::CommandLine line = vok::parse_command_line(kOptions, {argv + 1, argv + argc});
    std::string error = line.error;
    if (error.empty() && !line.operands.empty())
        error = "extra operand " + vok::shell_quote(line.operands.front(), vok::Quotes::always);
    // Stays empty when --sound is not given, so that run_on_terminal can tell no choice from an
    // explicit one.
    std::optional<vok::SoundChoice> sound;
    if (const std::string* where = line.value(kSound); error.empty() && where != nullptr) {
        sound = vok::parse_sound_choice(*where);
        if (!sound) error = vok::sound_choice_error(*where);
    }
    // This comes before the help loop, so "--help extra" reports the operand and returns 2 instead
    // of showing the help.
    if (!error.empty()) {
        std::fprintf(stderr, "vokapp: %s\nTry 'vokapp --help'.\n", error.c_str());
        return 2;
    }
    // The first of --help and --version answers, as it would end the program.
    for (const vok::GivenOption& option : line.options) {
        // --sound asks for no output of its own: "--sound=off --version" passes over it and prints
        // the version.
        if (option.id == kSound) continue;
        if (option.id == kHelp)
            std::fputs(kUsage, stdout);
        else
            std::fputs(vok::version_line("vokapp").c_str(), stdout);
        return vok::finish_output("vokapp", 0);
    }
    // Filled in through the pointer handed to run_on_terminal; report_failure reads it afterwards
    // to word the message.
    vok::ProgramExit ended;
    const int code =
        vok::run_on_terminal([](vok::Console& con) { vok::run_generator(con); }, sound, std::nullopt, &ended);
    // Printed only after run_on_terminal has returned, when the terminal is back and the message
    // stays readable. An ordinary end gives an empty string and prints nothing.
    if (const std::string failure = vok::report_failure(ended); !failure.empty())
        std::fprintf(stderr, "vokapp: %s\n", failure.c_str());
    return code;
}
