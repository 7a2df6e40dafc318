// `vokview --print` of a real file of each format besides ANSI
// (tests/fixtures/format-art): the exact bytes against golden files at 24-bit
// colour (looked at in a terminal against the picture), and at every depth
// the output read back through libvterm shows the loaded picture cell by
// cell, its blank last rows left out as the canvas leaves them out.
#include "art_format.h"
#include "art_player.h"
#include "printed_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace vok::testing {
namespace {

namespace fs = std::filesystem;
const fs::path kArt = fs::path(VOK_SOURCE_DIR) / "tests/fixtures/format-art";

std::string print(const fs::path& file, const char* depth) {
    const std::string command = std::string(VOKVIEW_BINARY) + " --print --colors=" + depth + " '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 0) << file;
    return out;
}

// The picture as the loader gives it, as a canvas would hand its rows over.
ArtImage loaded(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ByteSpanSource source(bytes);
    const ArtTrailer trailer = read_art_trailer(source);
    const FormatChoice choice = choose_format(std::span(bytes).first(16), trailer.fields, file.string());
    return load_picture(choice, art_before_trailer(bytes, trailer.bytes)).image;
}

constexpr const char* kPictures[] = {"joint.bin",       "AVG-LARA.xb",  "om-nouchka2.xb",
                                     "tcf-ansilove.xb", "bs-alove.adf", "bs-alove.tnd"};

TEST(PrintFormats, RealFilesMatchTheirGoldenFiles) {
    const bool update = std::getenv("VOK_UPDATE_GOLDEN") != nullptr;
    for (const char* name :
         {"joint.bin", "AVG-LARA.xb", "om-nouchka2.xb", "bs-alove.adf", "bs-alove.tnd", "pagescr.pcb", "wild1.avt"}) {
        const std::string out = print(kArt / name, "24bit");
        const fs::path golden = fs::path(VOK_SOURCE_DIR) / "tests/print/golden" / (std::string(name) + ".24bit.txt");
        if (update) std::ofstream(golden, std::ios::binary) << out;
        std::ifstream in(golden, std::ios::binary);
        std::ostringstream want;
        want << in.rdbuf();
        EXPECT_EQ(out, want.str()) << golden;
    }
}

TEST(PrintFormats, EveryPictureShowsItsCellsAtEveryDepth) {
    const std::pair<const char*, ColourDepth> depths[] = {
        {"24bit", ColourDepth::direct}, {"256", ColourDepth::indexed256}, {"16", ColourDepth::basic16}};
    for (const char* name : kPictures) {
        const ArtImage picture = loaded(kArt / name);
        for (const auto& [option, depth] : depths) {
            SCOPED_TRACE(std::string(name) + " " + option);
            const std::string out = print(kArt / name, option);
            const auto lines = static_cast<int>(std::count(out.begin(), out.end(), '\n'));
            EXPECT_LE(lines, picture.rows());
            EXPECT_GE(lines, picture.rows() - 2) << "only blank rows at the end are left out";
            PrintedScreen screen(lines, picture.width);
            screen.feed(out);
            EXPECT_TRUE(screen.shows(picture, depth));
        }
    }
}

} // namespace
} // namespace vok::testing
