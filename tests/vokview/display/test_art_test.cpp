// Real third-party art and our samples through the display: every file is
// shown whole (redirected, standard output gets all of its art) without a
// fault, and on the terminal nothing of it reaches standard output; rendered
// screens, the art's bottom and its top after Home, are checked cell by cell
// against golden screens that were looked at by eye.
#include "file_display.h"
#include "sauce.h"
#include "scratch_dir.h"
#include "test_files.h"
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

using namespace vok;
using vok::testing::ScratchDir;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = VOK_SOURCE_DIR;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> art_in(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.rfind("LICENSE", 0) != 0 && name != "NOTICE" && name != "README.md" &&
            e.path().extension() != ".py")
            files.push_back(e.path());
    }
    return files;
}

// Shows `file` on the display and checks that the main screen comes back.
void show_on_display(const fs::path& file, ViewerSettings settings) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("ART.ANS", slurp(file));
    MemoryPlatform p;
    p.stdout_display = true;
    p.type("k");
    Console con(p);
    con.set_text_background(7);
    con.write_text("main");
    const std::string before = screen_text(con.machine()) + screen_attrs(con.machine());
    show_file(con, settings, "ART.ANS");
    EXPECT_EQ(p.stdout_bytes, "") << "leaked to the terminal";
    EXPECT_EQ(screen_text(con.machine()) + screen_attrs(con.machine()), before);
    EXPECT_EQ(p.keys_left(), 0u);
}

// Every line end as CR LF; a last line without one stays so.
std::string with_crlf(std::string_view art) {
    std::string out;
    for (std::size_t i = 0; i < art.size(); ++i) {
        if (art[i] == '\r' || art[i] == '\n') {
            out += "\r\n";
            if (art[i] == '\r' && i + 1 < art.size() && art[i + 1] == '\n') ++i;
        } else {
            out += art[i];
        }
    }
    return out;
}

// How many bytes of each file are art: up to the first 0x1A, the comment
// block or the record, whichever comes first.
struct ArtLength {
    const char* file;
    std::size_t bytes;
};
constexpr ArtLength kArtLengths[] = {
    {"20fobmain.ans", 119794},
    {"AN-LD.ANS", 21164},
    {"DOORMANY.ANS", 108},
    {"InkDropper.ans", 1688},
    {"LO-LES4.ANS", 13361},
    {"NAUWH-VN.ANS", 17149},
    {"ONELINER.ANS", 1965}, // a damaged record that does not count: all of it is art
    {"PC-C-DAY.ANS", 3182},
    {"SVX-GAME.VII.ans", 35491},
    {"alpha-king-moebius-masked.ans", 3944}, // COMNT and record, no 0x1A
    {"anst-moebius.ans", 6708},
    {"bs-alove.ans", 8934},
    {"bs-ansilove.ans", 4600},
    {"changelog.ans", 6030},
    {"cheatsheet.ans", 2755},
    {"controlcharacters.ans", 264},
    {"enigma-test.ans", 8788},
    {"fil-girauds.ans", 19212},
    {"h7-pepsilogotutorial.ans", 15592},
    {"n-silove.ans", 6427},
    {"sauce.txt", 12},
    {"test2.ans", 80},
    {"us-eto-orange.ans", 979},
    {"wa-suede-vans.ans", 3053},
    {"zO-flyingEagleTutorial.ANS", 36285},
    {"zO-pablo.ans", 15276},
};

TEST(TestArt, RedirectedOutputIsTheWholeArtOfEveryFile) {
    const std::vector<fs::path> files = art_in(kSource / "tests/fixtures/test-art");
    EXPECT_EQ(files.size(), std::size(kArtLengths)) << "a file without its art length below";
    for (const auto& [name, bytes] : kArtLengths) {
        SCOPED_TRACE(name);
        const std::string file = slurp(kSource / "tests/fixtures/test-art" / name);
        ASSERT_GE(file.size(), bytes);
        ScratchDir dir(ScratchDir::entered);
        test::write_file("ART.ANS", file);
        MemoryPlatform p;
        p.type("k");
        Console con(p);
        show_file(con, {}, "ART.ANS");
        EXPECT_TRUE(p.stdout_bytes == with_crlf(std::string_view(file).substr(0, bytes)));
    }
}

TEST(TestArt, EveryFileShowsWithoutAFaultOrALeak) {
    std::vector<fs::path> files = art_in(kSource / "tests/fixtures/test-art");
    ASSERT_GE(files.size(), 20u);
    for (const auto& f : art_in(kSource / "samples"))
        files.push_back(f);
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        show_on_display(f, {kView80x25, false});
        show_on_display(f, {kView80x50, false});
    }
}

struct Golden {
    const char* file;
    ViewMode view_mode;
    bool ice_colours;
    const char* golden; // the golden's name; with "home" the top of the art after Home
    bool home = false;
};

TEST(TestArt, RenderedScreensMatchTheirGoldens) {
    constexpr std::uint8_t kHome = 71;
    const Golden goldens[] = {
        {"bs-ansilove.ans", kView80x25, true, "bs-ansilove.ans"},
        {"NAUWH-VN.ANS", kView80x25, false, "NAUWH-VN.ANS"},
        {"DOORMANY.ANS", kView80x25, true, "DOORMANY.ANS"},
        {"cheatsheet.ans", kView80x50, false, "cheatsheet.ans"},
        // Cut before lines could be longer than 255 and end at a lone LF or at a trailer without 0x1A.
        {"wa-suede-vans.ans", kView80x25, false, "wa-suede-vans.ans"},
        {"us-eto-orange.ans", kView80x25, false, "us-eto-orange.ans"},
        {"alpha-king-moebius-masked.ans", kView80x25, false, "alpha-king-moebius-masked.ans"},
        {"fil-girauds.ans", kView80x25, true, "fil-girauds.ans"},
        {"fil-girauds.ans", kView80x25, true, "fil-girauds.ans.home", true},
        {"fil-girauds.ans", kView80x50, true, "fil-girauds.ans.home50", true},
    };
    for (const auto& g : goldens) {
        SCOPED_TRACE(g.golden);
        ScratchDir dir(ScratchDir::entered);
        test::write_file("ART.ANS", slurp(kSource / "tests/fixtures/test-art" / g.file));
        MemoryPlatform p;
        p.stdout_display = true;
        if (g.home) p.press_extended(kHome);
        Console con(p);
        const ViewerSettings settings{g.view_mode, false};
        EXPECT_THROW(show_file(con, settings, "ART.ANS"), KeysExhausted); // stops at the final wait
        EXPECT_EQ(con.machine().ice_colours, g.ice_colours);
        const fs::path golden = kSource / "tests/vokview/display/golden" / g.golden;
        EXPECT_EQ(screen_text(con.machine(), 1, settings.view_mode.rows()), slurp(golden.string() + ".txt"));
        EXPECT_EQ(screen_attrs(con.machine(), 1, settings.view_mode.rows()), slurp(golden.string() + ".attrs"));
    }
}

TEST(TestArt, SamplesListWithTheirArtistsAndTitles) {
    const std::vector<fs::path> samples = art_in(kSource / "samples");
    ASSERT_GE(samples.size(), 7u);
    for (const auto& f : samples) {
        SCOPED_TRACE(f.string());
        EXPECT_EQ(f.extension(), ".VOK");
        const std::string bytes = slurp(f);
        ASSERT_GE(bytes.size(), 128u);
        const auto fields =
            decode_sauce(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size() - 128, 128));
        ASSERT_TRUE(fields);
        EXPECT_NE(fields->author.find_first_not_of(' '), std::string::npos);
        EXPECT_NE(fields->title.find_first_not_of(' '), std::string::npos);
    }
}

} // namespace
