// Reads arbitrary bytes as a text file and compares every line with a plain
// model of the line rules: CR ends a line and takes one following LF with it,
// 0x1A ends the file, each line is cut to the maximum. The first input byte
// chooses the maximum.
#include "program_exit.h"
#include "testing/memory_platform.h"
#include "text_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> model_lines(std::string_view bytes, std::size_t max) {
    if (const auto mark = bytes.find('\x1A'); mark != std::string_view::npos) bytes = bytes.substr(0, mark);
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto cr = bytes.find('\r');
        const std::string_view line = bytes.substr(0, cr);
        lines.emplace_back(line.substr(0, max));
        if (cr == std::string_view::npos) break;
        bytes.remove_prefix(cr + 1);
        if (!bytes.empty() && bytes.front() == '\n') bytes.remove_prefix(1);
    }
    return lines;
}

// One scratch file for the whole run, removed at exit.
struct ScratchFile {
    std::string path;
    ScratchFile() {
        path = (std::filesystem::temp_directory_path() / "vok-fuzz-text-XXXXXX").string();
        const int fd = ::mkstemp(path.data());
        if (fd < 0) std::abort();
        ::close(fd);
    }
    ~ScratchFile() { ::unlink(path.c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    if (size == 0) return 0;
    const std::size_t max = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (std::FILE* out = std::fopen(scratch.path.c_str(), "wb")) {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) std::abort();
        std::fclose(out);
    } else {
        std::abort();
    }

    vok::MemoryPlatform platform;
    vok::Console console(platform);
    std::vector<std::string> lines;
    try {
        vok::TextFile file(console);
        file.open_text_read(scratch.path);
        while (!file.at_eof()) {
            lines.push_back(file.read_line(max).str());
            if (lines.size() > bytes.size()) std::abort(); // every line consumes at least one byte
        }
        file.close_text();
    } catch (const vok::ProgramExit&) {
        std::abort(); // a regular file never fails to read
    }
    if (lines != model_lines(bytes, max)) std::abort();
    return 0;
}
