// The inputs listed, each played into its PNG through a file replacement
// (so a picture that fails never leaves half a file), the outcome told.
#include "png_files.h"

#include "art_source.h"
#include "command_line.h"
#include "files/file_replacement.h"
#include "machine/machine.h"
#include "pack_member.h"
#include "sauce.h"
#include "shell_quote.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {
namespace {

// Lists the inputs, has each drawn into a PNG and gathers the messages and the exit code.
// write_pngs takes the files named or those art_files_in finds, picks an output name for each and
// calls write_one, which opens both ends, has the picture drawn and then keeps or drops the
// result. The outcome becomes text in told(), which write_pngs prints once the progress line is
// out of the way. A file that fails sets the exit code and the loop goes on.
constexpr std::array<std::string_view, 17> kArtExtensions = {"ans", "asc", "adf", "avt", "bin", "cia",
                                                             "diz", "drk", "ice", "idf", "lit", "nfo",
                                                             "pcb", "tnd", "txt", "vok", "xb"};

// Only what follows the last dot counts: "logo.v2.ANS" gives "ans" and is found, while a name with
// no dot or ending in one is not.
bool has_art_extension(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (char& ch : ext)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return std::find(kArtExtensions.begin(), kArtExtensions.end(), ext) != kArtExtensions.end();
}

// Whether the file's SAUCE record names art the program draws.
bool recorded_as_art(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer should the path be a FIFO by now.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    SauceRecord record{};
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // The size is checked first so that the offset cannot be negative; a failed lseek gives -1 and
    // fails the same test. A short read counts as no record.
    const bool read = size >= static_cast<off_t>(kSauceRecord) &&
                      ::pread(fd, record.data(), record.size(), size - static_cast<off_t>(kSauceRecord)) ==
                          static_cast<ssize_t>(record.size());
    ::close(fd);
    const auto fields = read ? decode_sauce(record) : std::nullopt;
    if (!fields) return false;
    const auto type = static_cast<SauceDataType>(fields->data_type);
    return type == SauceDataType::character || type == SauceDataType::binary_text || type == SauceDataType::xbin;
}

// The progress line on standard error, when it is a terminal and there is more than one file.
class Progress {
public:
    explicit Progress(std::size_t files) : files_(files), shown_(files > 1 && ::isatty(STDERR_FILENO) != 0) {}
    void at(std::size_t index, const std::string& file) {
        if (!shown_) return;
        std::string name = shell_quote(file);
        // Long names keep their end, which tells files of one folder apart: of 100 characters the
        // last 57 stay, 60 with the dots.
        if (name.size() > 60) name = "..." + name.substr(name.size() - 57);
        // The line returns to its start and has no newline, so the next one overwrites it; the
        // erase at the end removes what a longer name left behind.
        std::fprintf(stderr, "\rvokview: drawing %zu of %zu: %s\x1b[K", index + 1, files_, name.c_str());
        std::fflush(stderr);
    }
    // Before a message, and at the end: the line is taken away.
    void clear() {
        if (shown_) std::fputs("\r\x1b[K", stderr);
    }

private:
    std::size_t files_;
    bool shown_;
};

// The arguments pass unchanged into C varargs, so a std::string has to come as its c_str() and
// each type has to fit its conversion in `format`.
std::string printed(const char* format, auto... args) {
    char line[1024];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

// What to tell of `file`'s outcome; nothing when it was written whole.
std::string told(const std::string& file, const PngOutcome& outcome, int write_errno) {
    const std::string name = shell_quote(file);
    std::string text;
    using Kind = PngOutcome::Kind;
    // This stands before the switch because it goes with any outcome: the width note comes first
    // and the message of a failure, if there is one, follows it.
    if (outcome.unbelieved_width > 0)
        text = printed("vokview: %s: its record says %d columns, more than the %d kept: drawn %d wide\n", name.c_str(),
                       outcome.unbelieved_width, kArtMaxWidth, kColumns);
    switch (outcome.kind) {
    case Kind::written:
        if (outcome.cut)
            text += printed("vokview: %s: only its first %zu cells are drawn\n", name.c_str(), kMaxArtCells);
        break;
    case Kind::read_error:
        text += printed("vokview: cannot read %s: %s\n", name.c_str(), std::strerror(outcome.error));
        break;
    case Kind::write_error:
        // A failure of the descriptor has an errno to explain it; with none, the drawing's own
        // reason is told.
        text += printed("vokview: cannot write the picture of %s: %s\n", name.c_str(),
                        write_errno != 0 ? std::strerror(write_errno) : outcome.why.c_str());
        break;
    case Kind::not_art: text += not_art(file, "draw", outcome.why); break;
    case Kind::not_loaded:
    case Kind::refused: text += printed("vokview: cannot draw %s: %s\n", name.c_str(), outcome.why.c_str()); break;
    }
    return text;
}

// One file's picture to `out` (- for standard output); what to tell, and
// whether it failed.
struct Written {
    std::string told;
    bool failed = false;
};
// Opens the input before the output, so an input that cannot be opened leaves the output
// untouched. Each early return closes the input it opened, and standard input is left open.
Written write_one(const ViewCommand& command, const std::string& file, const std::string& out) {
    const int in = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A pack's bytes are no picture; PACK.ZIP/MEMBER draws the member.
    std::optional<PackMember> member;
    if (in >= 0 && file != "-" && is_listed_pack(file)) {
        ::close(in);
        return {printed("vokview: cannot draw %s: %s\n", shell_quote(file).c_str(), pack_refusal(file).c_str()), true};
    }
    if (in < 0) {
        // errno is saved at once, since looking for a pack member makes calls that may change it,
        // and the message below needs the reason of the open.
        const int error = errno;
        // Opening PACK.ZIP/MEMBER fails with ENOTDIR because PACK.ZIP is a file and not a folder,
        // so such a failure is the cue to look inside a pack. Other errors, such as a denied
        // permission, are told as they are.
        if (file != "-" && (error == ENOTDIR || error == ENOENT)) member = read_pack_member(file);
        if (!member)
            return {printed("vokview: cannot read %s: %s\n", shell_quote(file).c_str(), std::strerror(error)), true};
        if (!member->why.empty())
            return {printed("vokview: cannot draw %s: %s\n", shell_quote(file).c_str(), member->why.c_str()), true};
    }
    FileReplacement replacement;
    int fd = STDOUT_FILENO;
    if (out != "-") {
        // Where a replacement does not suit the output, it is opened and written in place;
        // replacement.active() tells the two ways apart at the end.
        fd = FileReplacement::suits(out) ? replacement.create(out)
                                         : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            // The test skips standard input and also the -1 that `in` holds when the bytes come
            // from a pack member.
            if (in > STDIN_FILENO) ::close(in);
            return {printed("vokview: cannot write %s: %s\n", shell_quote(out).c_str(), std::strerror(error)), true};
        }
    }
    DescriptorOutput output(fd);
    PngOutcome outcome;
    if (member) {
        // The source only views the member's bytes, so `member` has to outlive the drawing. The
        // member's own name is passed on, as its extension helps to choose the format.
        MemorySource source(member->bytes);
        outcome = write_art_png(source, member->member, command.png_look, command.settings.layout,
                                command.settings.view_mode.rows(), output, command.settings.charset);
    } else {
        DescriptorSource source(in);
        outcome = write_art_png(source, file, command.png_look, command.settings.layout,
                                command.settings.view_mode.rows(), output, command.settings.charset);
    }
    if (in > STDIN_FILENO) ::close(in);
    // Taken before the output is closed, so that a failure while writing is told with its own
    // errno.
    int write_errno = output.error();
    if (fd != STDOUT_FILENO) {
        const bool written = outcome.kind == PngOutcome::Kind::written;
        // A picture that failed is dropped before it can take the place of an existing file.
        if (replacement.active() && !written) {
            replacement.abandon();
            ::close(fd);
        } else if (const int error = replacement.active() ? replacement.finish(fd)
                                     : ::close(fd) == 0   ? 0
                                                          : errno;
                   error != 0 && written) {
            // Closing or finishing can be the first to report a failed write, which turns a
            // written picture into a write error. When the drawing had failed already, its own
            // reason stays.
            outcome.kind = PngOutcome::Kind::write_error;
            write_errno = error;
        }
    }
    // A picture that was cut counts as failed too: its PNG is kept, but the exit code becomes 1.
    return {told(file, outcome, write_errno), outcome.kind != PngOutcome::Kind::written || outcome.cut};
}

} // namespace

// A folder that cannot be opened gives an empty list, the same as one without art.
std::vector<std::string> art_files_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.empty() || name[0] == '.') continue;
            const std::string path = folder + "/" + name;
            struct stat st {};
            // stat follows symbolic links, so a link to a regular file is listed, while folders,
            // devices and broken links are passed over.
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            // The extension is tried first, so a file is opened for its record only when its name
            // does not settle it.
            if (has_art_extension(name) || recorded_as_art(path)) names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        name = folder + "/" + name;
    return names;
}

std::string png_name_in(const std::string& out, const std::string& file) {
    // With no slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    const std::string base = file == "-" ? "stdin" : file.substr(file.find_last_of('/') + 1);
    // The extension stays in the name, so "pack/a.ans" and "pack/a.bin" become "a.ans.png" and
    // "a.bin.png" and do not collide.
    return out + (out.ends_with('/') ? "" : "/") + base + ".png";
}

int write_pngs(const ViewCommand& command) {
    const std::vector<std::string> files = command.folder.empty() ? command.files : art_files_in(command.folder);
    if (files.empty()) {
        std::fprintf(stderr, "vokview: %s has no art files to draw\n", shell_quote(command.folder).c_str());
        return 1;
    }
    Progress progress(files.size());
    int code = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        progress.at(i, files[i]);
        const std::string out = command.png_folder ? png_name_in(command.png_out, files[i]) : command.png_out;
        const Written written = write_one(command, files[i], out);
        if (!written.told.empty()) {
            // A message goes on a line of its own, the progress line after it.
            progress.clear();
            std::fputs(written.told.c_str(), stderr);
        }
        // The code is only ever raised, so a later success does not hide an earlier failure.
        if (written.failed) code = 1;
    }
    progress.clear();
    return finish_output("vokview", code);
}

} // namespace vok
