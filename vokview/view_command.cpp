// The viewer's options and their values. An operand is looked at only to
// tell a folder, a pack or a file of a refused kind from a file and to report
// one that cannot be opened (a FIFO or a device can, as for cat); the files
// of --print are opened one by one as they are printed. Every name and value
// a message repeats is quoted, so no byte of it can act on the terminal.
#include "view_command.h"

#include "archive/pack_path.h"
#include "command_line.h"
#include "cp437.h"
#include "file_catalogue.h"
#include "sauce_record.h"
#include "shell_quote.h"
#include "terminal/terminal_capabilities.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {
namespace {

// Written by hand and printed as it stands by --help. An option added to kOptions, a key added to
// the viewer's tables or a changed default has to be entered here as well. The exit codes named at
// the end include the ones set below: 0, 1 and 2.
constexpr std::string_view kUsage = "Usage: vokview [OPTION]... [DIR | FILE...]\n"
                                    "  or:  vokview --print [--colors=DEPTH] [-5] FILE...\n"
                                    "  or:  vokview --png=OUT.png FILE\n"
                                    "  or:  vokview --png=DIR FILE... | FOLDER\n"
                                    "Browse the ANSI art of a folder (the current one, or DIR), or show each FILE\n"
                                    "in turn as the viewer shows it (Esc or q ends them all).\n"
                                    "\n"
                                    "  -m, --mask=PATTERN  list the files whose names match PATTERN (default:\n"
                                    "                      *.VOK, else every art file; the D key changes it),\n"
                                    "                      such as '*.ANS' or '*.ANS;*.XB'\n"
                                    "  -p, --print         write each FILE to standard output as UTF-8 text with\n"
                                    "                      colours, one line per row, with no user interface\n"
                                    "                      (a FILE of - is standard input, PACK.ZIP/NAME a\n"
                                    "                      member of a pack)\n"
                                    "      --png=OUT       draw FILE in pixels with the VGA font into the PNG OUT\n"
                                    "                      (- for standard output); with a folder OUT, each FILE\n"
                                    "                      (or each art file of FOLDER) into OUT/NAME.png\n"
                                    "      --letter-spacing=N  cells of 8 or 9 pixels (default: as the SAUCE\n"
                                    "                      record says, else 8)\n"
                                    "      --aspect=KIND   dos (stretched to 4:3, as a VGA showed 80x25) or\n"
                                    "                      square (default: as the SAUCE record says, else square)\n"
                                    "      --colors=DEPTH  colours: 24bit, 256 or 16 (default: $VOK_COLORS, else\n"
                                    "                      what the terminal says it takes; for --print, else\n"
                                    "                      24bit)\n"
                                    "      --baud=N        show art at the pace of an N bits/s modem link\n"
                                    "                      (2400 to 115200 are usual) instead of a line each 10 ms\n"
                                    "  -5, --tall          start in the 80x50 view mode\n"
                                    "  -P, --pictures      end each file's display in the picture view (the art in\n"
                                    "                      pixels, on a terminal that shows kitty graphics or\n"
                                    "                      sixel; P switches at the end)\n"
                                    "      --layout=KIND   lay text art out as the DOS console did (dos) or as\n"
                                    "                      xterm does (modern); default: dos for a file with a\n"
                                    "                      SAUCE record, else as its colours show\n"
                                    "      --charset=SET   read text art's bytes in SET: cp437, a DOS code page\n"
                                    "                      (cp850, cp866, ...), latin1 (the Amiga's) or utf8;\n"
                                    "                      default: the SAUCE record's font, else utf8 for\n"
                                    "                      UTF-8 text, else cp437\n"
                                    "      --sound=WHERE   tones: tone (the sound server), bell (the terminal's\n"
                                    "                      bell) or off; default: $VOK_SOUND, else as the session\n"
                                    "                      allows\n"
                                    "  -h, --help          show this help and exit\n"
                                    "  -V, --version       show the version and exit\n"
                                    "\n"
                                    "Keys on the list:\n"
                                    "  Up, Down, PgUp, PgDn, Home, End  move the selection\n"
                                    "  Enter      show the file, or open the folder\n"
                                    "  Backspace  back up to the folder above\n"
                                    "  /          search names, titles, authors and groups as you type\n"
                                    "             (Enter keeps the search, Esc clears it)\n"
                                    "  O          sort by name, author, group or date, in turn\n"
                                    "  I          the SAUCE details of the selected file\n"
                                    "  D          the mask (several patterns: *.ANS;*.XB)\n"
                                    "  M          the view mode, 80x25 or 80x50\n"
                                    "  S          screen pausing on or off\n"
                                    "  F1, ?      these keys\n"
                                    "  Esc        clear the search, else leave\n"
                                    "While art is shown: Esc stops it, a key goes on at a pause; at the end the\n"
                                    "arrows, PgUp, PgDn, Home and End scroll, I shows the details, P switches\n"
                                    "between text and picture, any other key goes back.\n"
                                    "\n"
                                    "Exit status: 0 when all went well; 1 when a file could not be shown, printed\n"
                                    "or drawn, or the terminal does not suit; 2 for a usage error; 255 after\n"
                                    "Ctrl-C; a DOS run-time error code (2-5, 100-105) when a file chosen on the\n"
                                    "list cannot be read or standard output cannot be written. More in vokview(1).\n";

// These ids tie a row of kOptions to the lookups in read_view_command(). The table lists them in a
// different order, so an id must not be used as an index into it.
enum Option {
    kPrintOption,
    kPngOption,
    kSpacingOption,
    kAspectOption,
    kMaskOption,
    kColorsOption,
    kBaudOption,
    kTallOption,
    kPicturesOption,
    kLayoutOption,
    kCharsetOption,
    kSoundOption,
    kHelpOption,
    kVersionOption
};
// A row holds the id, the long name, the one-letter form (0 for none) and whether the option takes
// a value, which is left out where it takes none. The letter need not come from the name: --tall
// is -5.
constexpr OptionSpec kOptions[] = {
    {kPngOption, "png", 0, true},         {kSpacingOption, "letter-spacing", 0, true},
    {kAspectOption, "aspect", 0, true},   {kPrintOption, "print", 'p'},
    {kMaskOption, "mask", 'm', true},     {kColorsOption, "colors", 0, true},
    {kBaudOption, "baud", 0, true},       {kTallOption, "tall", '5'},
    {kSoundOption, "sound", 0, true},     {kLayoutOption, "layout", 0, true},
    {kCharsetOption, "charset", 0, true}, {kHelpOption, "help", 'h'},
    {kVersionOption, "version", 'V'},     {kPicturesOption, "pictures", 'P'},
};

// Below the largest 32-bit int, 2,147,483,647, so an accepted speed fits the settings' int. The
// error message prints this same constant.
constexpr int kLargestBaud = 1'000'000'000;

// Starts from a fresh ViewCommand, so whatever options were gathered before the call are dropped:
// a result with this action carries texts and an exit code and no settings or files.
ViewCommand answer(std::string out, std::string err, int code) {
    ViewCommand c;
    c.action = ViewCommand::Action::answer;
    c.out = std::move(out);
    c.err = std::move(err);
    c.exit_code = code;
    return c;
}

// Puts quotes around plain words too, so that a bad value stands apart from the sentence it
// appears in.
std::string quoted(std::string_view text) { return shell_quote(text, Quotes::always); }

} // namespace

bool is_listed_pack(const std::string& path) {
    if (!is_pack_file(path)) return false;
    const ArchiveListing listing = ArchiveReader::file(path).list();
    // An archive with a fault that still yields some members counts as a pack, so these can be
    // browsed, and so does an empty one that lists without error. One that fails and yields
    // nothing does not count, and read_view_command() goes on to treat it as a file.
    return !listing.error || !listing.members.empty();
}

namespace {

ViewCommand usage_error(const std::string& error) {
    // The standard output text is empty and the exit code is 2, which sets a wrong command line
    // apart from a file that cannot be opened (1).
    return answer({}, "vokview: " + error + "\nTry 'vokview --help'.\n", 2);
}

std::optional<int> baud_from(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number. "9600x" stops short of the end, an empty text or "+9600"
    // does not parse, "99999999999" overflows, and "0" and "-5" parse but fall below 1; all of
    // these give nullopt.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kLargestBaud) return std::nullopt;
    return value;
}

// "vokview: cannot open NAME: REASON" and a line end.
std::string cannot_open(const std::string& name, int error) {
    // Takes the errno value as an argument, because a later call could change errno before the
    // message is built.
    return "vokview: cannot open " + shell_quote(name) + ": " + std::strerror(error) + "\n";
}

} // namespace

// "vokview: cannot VERB NAME: its SAUCE record says it is KIND" and a line end.
std::string not_art(const std::string& name, std::string_view verb, std::string_view kind) {
    // `kind` brings its own article, as in "a bitmap image", so the sentence adds none.
    return "vokview: cannot " + std::string(verb) + " " + shell_quote(name) + ": its SAUCE record says it is " +
           std::string(kind) + "\n";
}

namespace {

// 0 when the display can open `path`: a file, a FIFO or a device, not a
// folder; else the errno value that says why not. Opening never blocks.
int openable(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO for reading would wait until some program opened it for
    // writing, and the command line would hang there.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    // Opening a folder for reading succeeds, so it has to be told apart by fstat() and reported as
    // EISDIR. The error is stored before close(), which may set errno itself.
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    ::close(fd);
    return error;
}

// --png OUT FILE, or --png DIR with files or one folder.
ViewCommand png_command(ViewCommand c, const std::string& out, const std::vector<std::string>& operands) {
    // Decides between one PNG and a folder of them from what exists on disk. Usage errors come
    // back with code 2, an input folder that cannot be read with code 1; otherwise `c` is returned
    // with the options already read into it.
    if (out.empty()) return usage_error("--png needs the name of a PNG or a folder");
    if (operands.empty()) return usage_error("--png needs a FILE or a FOLDER");
    c.action = ViewCommand::Action::png;
    c.png_out = out;
    struct stat st {};
    // An OUT that does not exist is not a folder, so it is taken as the name of the PNG to write.
    // "-" is left out of the test because it means standard output even where a folder has that
    // name.
    c.png_folder = out != "-" && ::stat(out.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // The same `st` is filled again here. The order of the conditions matters: its mode is looked
    // at after stat() has succeeded for this operand.
    const bool folder_in = operands.size() == 1 && ::stat(operands[0].c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // One PNG holds one picture, so several files or a folder need a folder to go into:
    // --png=out.png with a.ans and b.ans is refused, and so is a folder OUT that has not been
    // created yet.
    if (!c.png_folder && (operands.size() > 1 || folder_in))
        return usage_error("--png " + quoted(out) + " is no folder, so it takes one FILE");
    // Checked before anything is drawn, as the bytes of a PNG would otherwise land on the user's
    // screen.
    if (out == "-" && ::isatty(STDOUT_FILENO) != 0)
        return usage_error("--png - writes a picture to standard output, which is a terminal");
    if (folder_in) {
        // Listing a folder takes read permission and reaching the files in it takes search
        // permission, so both are asked for.
        if (::access(operands[0].c_str(), R_OK | X_OK) != 0) return answer({}, cannot_open(operands[0], errno), 1);
        c.folder = operands[0];
    } else {
        // The names are passed on untested, so one that cannot be opened is not reported at this
        // point.
        c.files = operands;
    }
    return c;
}

} // namespace

// Works in stages: errors of the parser, then help and version, then the values of the options,
// then what to do with the operands. The first problem among the options ends the call with a
// usage error, while problems with the files to show are collected and reported together.
ViewCommand read_view_command(std::span<const char* const> args) {
    const CommandLine line = parse_command_line(kOptions, args);
    if (!line.error.empty()) return usage_error(line.error);
    // Runs before any value is checked, so --baud=x --help still prints the help. Where both are
    // given, the one that comes first on the command line is answered.
    for (const GivenOption& option : line.options) {
        if (option.id == kHelpOption) return answer(std::string(kUsage), {}, 0);
        if (option.id == kVersionOption) return answer(version_line("vokview"), {}, 0);
    }
    ViewCommand c;
    // value() gives a null pointer for an option that was not given, and the field then keeps its
    // default. The same pattern serves the options below.
    if (const std::string* name = line.value(kColorsOption)) {
        c.colours = colour_depth_named(*name);
        if (!c.colours) return usage_error("invalid colour depth " + quoted(*name) + " (24bit, 256 or 16)");
    }
    if (const std::string* text = line.value(kBaudOption)) {
        const std::optional<int> baud = baud_from(*text);
        if (!baud)
            return usage_error("invalid speed " + quoted(*text) + " (bits per second, a whole number from 1 to " +
                               std::to_string(kLargestBaud) + ")");
        c.settings.baud = *baud;
    }
    // An empty pattern counts as none given and leaves the default mask in place.
    if (const std::string* pattern = line.value(kMaskOption); pattern != nullptr && !pattern->empty()) {
        std::string mask = utf8_to_cp437(*pattern);
        // The length is measured after the conversion, when a character is one byte as in the mask
        // field. An accented letter that takes two bytes in UTF-8 thus counts once against the
        // limit.
        if (mask.size() > kMaskLength)
            return usage_error("invalid mask " + quoted(*pattern) + " (at most " + std::to_string(kMaskLength) +
                               " characters)");
        for (char& ch : mask)
            ch = static_cast<char>(Console::up_case(static_cast<std::uint8_t>(ch)));
        c.mask = mask;
    }
    if (line.has(kTallOption)) c.settings.view_mode = kView80x50;
    if (line.has(kPicturesOption)) c.settings.pictures = true;
    // Two words are accepted. The default, which goes by each file's content, has no word of its
    // own and is chosen by leaving the option out.
    if (const std::string* kind = line.value(kLayoutOption)) {
        if (*kind == "dos")
            c.settings.layout = AnsiLayout::dos;
        else if (*kind == "modern")
            c.settings.layout = AnsiLayout::modern;
        else
            return usage_error("invalid layout " + quoted(*kind) + " (dos or modern)");
    }
    if (const std::string* set = line.value(kCharsetOption)) {
        c.settings.charset = charset_named(*set);
        // The names in the message come from charset_names(), so no list of them has to be kept up
        // here.
        if (!c.settings.charset)
            return usage_error("invalid character set " + quoted(*set) + " (" + charset_names() + ")");
    }
    if (const std::string* where = line.value(kSoundOption)) {
        c.sound = parse_sound_choice(*where);
        if (!c.sound) return usage_error(sound_choice_error(*where));
    }
    if (const std::string* spacing = line.value(kSpacingOption)) {
        // Compared as text, not as a number, so "08" is refused just as "10" is. The value is
        // checked even when --png is missing, and a bad one is then the error reported.
        if (*spacing != "8" && *spacing != "9")
            return usage_error("invalid letter spacing " + quoted(*spacing) + " (8 or 9)");
        c.png_look.nine_pixel_font = *spacing == "9";
    }
    if (const std::string* kind = line.value(kAspectOption)) {
        if (*kind != "dos" && *kind != "square")
            return usage_error("invalid aspect " + quoted(*kind) + " (dos or square)");
        c.png_look.legacy_aspect = *kind == "dos";
    }
    if (const std::string* out = line.value(kPngOption)) {
        // The clash has to be caught here, because this branch returns before --print is looked
        // at.
        if (line.has(kPrintOption)) return usage_error("--png and --print cannot go together");
        // `c` is moved from, which is fine because nothing after this return uses it.
        return png_command(std::move(c), *out, line.operands);
    }
    // With --png the function has already returned, so reaching this line with either option means
    // that there is no picture for it to shape.
    if (line.has(kSpacingOption) || line.has(kAspectOption))
        return usage_error("--letter-spacing and --aspect go with --png");
    if (line.has(kPrintOption)) {
        if (line.operands.empty()) return usage_error("--print needs at least one FILE");
        c.action = ViewCommand::Action::print;
        // The operands go through as typed, so "-" stays "-" here, while the list of files to show
        // below turns it into a path.
        c.files = line.operands;
        return c;
    }
    // Nothing named on the command line: the action keeps its default and folder, pack and files
    // stay empty, which leaves the current folder to be browsed.
    if (line.operands.empty()) return c;
    // One folder is browsed; anything else is a list of files to show.
    const std::string& first = line.operands.front();
    struct stat st {};
    // stat() follows symbolic links, so a link to a folder is browsed like the folder. If it
    // fails, the operand goes on to the loop below, where openable() gives the reason.
    if (line.operands.size() == 1 && ::stat(first.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (::access(first.c_str(), R_OK | X_OK) != 0) return answer({}, cannot_open(first, errno), 1);
        c.folder = first;
        return c;
    }
    // A pack on its own is listed like a folder. This must come before the loop, which turns packs
    // away when they stand among other files.
    if (line.operands.size() == 1 && is_listed_pack(first)) {
        c.pack = first;
        return c;
    }
    // A bad operand adds a line to c.err and the loop goes on, so the good ones are still shown.
    // The order of the tests counts: openable() runs before the pack and SAUCE tests, which need
    // to read the file, so a missing file is reported with its reason. Messages repeat the name as
    // typed, while c.files gets the path to open.
    for (const std::string& file : line.operands) {
        // As for cat, - is standard input; the keys come from the terminal, so
        // standard input cannot be the terminal too.
        const std::string path = file == "-" ? "/dev/stdin" : file;
        if (file == "-" && ::isatty(STDIN_FILENO) != 0)
            c.err += "vokview: cannot show standard input: it is the terminal, which gives the keys\n";
        else if (const int error = openable(path); error != 0)
            c.err += cannot_open(file, error);
        else if (file != "-" && is_listed_pack(path))
            c.err += "vokview: cannot show " + shell_quote(file) + " among other files: it is a pack (vokview " +
                     shell_quote(file) + " alone lists it)\n";
        else if (const std::string kind = refused_kind(path); !kind.empty())
            c.err += not_art(file, "show", kind);
        else
            c.files.push_back(path);
    }
    // Nothing is left to show, so the collected messages become the whole answer.
    if (c.files.empty()) return answer({}, c.err, 1);
    c.action = ViewCommand::Action::show;
    // The files that passed are shown, but one refused operand is enough for exit code 1: with
    // a.ans good and b.ans missing, a.ans is shown and the code is 1.
    c.exit_code = c.err.empty() ? 0 : 1;
    return c;
}

} // namespace vok
