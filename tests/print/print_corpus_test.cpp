// The program's `vokview --print` over the test-art corpus at every depth:
// its output, read back through libvterm, shows every cell of the canvas the
// ANSI driver draws for the file; and one small picture against golden files
// of the exact bytes, one per depth (VOK_UPDATE_GOLDEN=1 writes them anew).
#include "art_player.h"

#include "printed_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace vok::testing {
namespace {

namespace fs = std::filesystem;
const fs::path kSource = VOK_SOURCE_DIR;

struct Depth {
    const char* option;
    ColourDepth depth;
};
constexpr Depth kDepths[] = {
    {"24bit", ColourDepth::direct}, {"256", ColourDepth::indexed256}, {"16", ColourDepth::basic16}};

std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Standard output of `vokview --print --colors=DEPTH FILE`, and its exit code.
std::string print(const fs::path& file, const char* depth, int& code) {
    const std::string command =
        quoted(VOKVIEW_BINARY) + " --print --colors=" + depth + " " + quoted(file.string()) + " </dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    code = WEXITSTATUS(::pclose(pipe));
    return out;
}

// The test art and our own files of exact colours and wide art.
std::vector<fs::path> corpus() {
    std::vector<fs::path> files;
    for (const char* folder : {"tests/fixtures/test-art", "tests/print/art"})
        for (const auto& e : fs::directory_iterator(kSource / folder)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && !name.starts_with("LICENSE") && name != "NOTICE") files.push_back(e.path());
        }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PrintCorpus, EveryFileShowsItsCanvasCellByCell) {
    const std::vector<fs::path> files = corpus();
    ASSERT_GT(files.size(), 20u);
    for (const fs::path& file : files) {
        const ArtImage canvas = draw_art_file(file.string());
        for (const Depth& d : kDepths) {
            int code = -1;
            const std::string out = print(file, d.option, code);
            EXPECT_EQ(code, 0) << file.filename() << " " << d.option;
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), canvas.rows()) << file.filename() << " " << d.option;
            EXPECT_TRUE(out.ends_with("\x1b[0m\n")) << file.filename() << " " << d.option;
            PrintedScreen screen(canvas.rows(), canvas.width);
            screen.feed(out);
            EXPECT_TRUE(screen.shows(canvas, d.depth)) << file.filename() << " " << d.option;
        }
    }
}

// Pictures in 16 colours, 24-bit and 256 colours, 132 columns wide, made for
// a modern terminal (control strings, the bright SGR colours, reverse video
// and lines of exactly 80 cells), with a background set at each line's end
// while the screen scrolls, which must leave no bar; in an Amiga font
// (Latin-1: a macron, not CP437's guillemet), in UTF-8 with no record, a
// TundraDraw picture 120 columns wide by its record, and a picture of three
// rows whose colour 0 is green, printed as its three rows alone.
TEST(PrintCorpus, SmallPicturesMatchTheirGoldenFilesAtEachDepth) {
    const bool update = std::getenv("VOK_UPDATE_GOLDEN") != nullptr;
    for (const char* file : {"samples/EMBERFOX.VOK", "tests/print/art/truecolour.ans", "tests/print/art/palette256.ans",
                             "tests/print/art/wide132.ans", "tests/print/art/modern.ans",
                             "tests/print/art/scroll_bar.ans", "tests/print/art/amiga.ans", "tests/print/art/utf8.ans",
                             "tests/print/art/tundra120.tnd", "tests/print/art/green3.xb"})
        for (const Depth& d : kDepths) {
            const fs::path picture = kSource / file;
            int code = -1;
            const std::string out = print(picture, d.option, code);
            ASSERT_EQ(code, 0);
            const fs::path golden =
                kSource / "tests/print/golden" / (picture.filename().string() + "." + std::string(d.option) + ".txt");
            if (update) std::ofstream(golden, std::ios::binary) << out;
            std::ifstream in(golden, std::ios::binary);
            std::ostringstream want;
            want << in.rdbuf();
            EXPECT_EQ(out, want.str()) << golden;
        }
}

} // namespace
} // namespace vok::testing
