// Real third-party art and our samples through the display on the terminal:
// every file is shown without a fault and nothing of it reaches standard
// output; a few rendered screens are checked cell by cell against golden
// screens that were looked at by eye.
#include "file_catalogue.h"
#include "file_display.h"
#include "memory_platform.h"
#include "sauce_record.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

using namespace vok;
namespace fs = std::filesystem;

namespace {

// The build passes in the source folder, so the fixtures are found even after a test has changed
// the current directory.
const fs::path kSource = VOK_SOURCE_DIR;

// Reads in binary, so that CR LF pairs and the 0x1A byte arrive unchanged. A file that can't be
// opened gives an empty string, not an error, so callers need checks of their own.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lists one directory without its subfolders, in no fixed order, skipping licence texts, notes and
// scripts.
std::vector<fs::path> art_in(const fs::path& dir) {
    std::vector<fs::path> files;
    // A missing directory gives an empty list, so optional art can be absent without failing the
    // test.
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
    test::TempDir dir;
    test::write_file("ART.ANS", slurp(file));
    MemoryPlatform p;
    // Sends the art to the in-memory screen. The viewer tests leave this unset and read the art
    // from stdout_bytes, which must stay empty here.
    p.stdout_display = true;
    p.type("k");
    Console con(p);
    con.set_text_background(7);
    // Text on a grey background makes the main screen differ from a blank one, so a display that
    // merely cleared up behind itself would be caught.
    con.write_text("main");
    const std::string before = screen_text(con.machine()) + screen_attrs(con.machine());
    show_file(con, settings, "ART.ANS");
    EXPECT_EQ(p.stdout_bytes, "") << "leaked to the terminal";
    EXPECT_EQ(screen_text(con.machine()) + screen_attrs(con.machine()), before);
    // The single k must have been used by the display, or the file never came to its wait.
    EXPECT_EQ(p.keys_left(), 0u);
}

TEST(TestArt, EveryFileShowsWithoutAFaultOrALeak) {
    std::vector<fs::path> files = art_in(kSource / "tests/fixtures/test-art");
    // Guards against a wrong path, which would give an empty list and a loop that passes without
    // testing anything.
    ASSERT_GE(files.size(), 20u);
    for (const auto& f : art_in(kSource / "../shared/test-art"))
        files.push_back(f);
    for (const auto& f : art_in(kSource / "samples"))
        files.push_back(f);
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        // Each file is shown twice, on a 25-row and on a 50-row screen.
        show_on_display(f, {3, 25, 0});
        show_on_display(f, {259, 50, 0});
    }
}

// An art file and the mode to show it in. The file name also names its goldens, with .txt added
// for the text and .attrs for the colours.
struct Golden {
    const char* file;
    int view_mode;
};

TEST(TestArt, RenderedScreensMatchTheirGoldens) {
    const Golden goldens[] = {
        {"bs-ansilove.ans", 3}, {"NAUWH-VN.ANS", 3}, {"DOORMANY.ANS", 3}, {"cheatsheet.ans", 259}};
    for (const auto& g : goldens) {
        SCOPED_TRACE(g.file);
        test::TempDir dir;
        test::write_file("ART.ANS", slurp(kSource / "tests/fixtures/test-art" / g.file));
        MemoryPlatform p;
        p.stdout_display = true;
        Console con(p);
        // The row count follows from the mode: 25 for mode 3, 50 for the other.
        const ViewerSettings settings{g.view_mode, g.view_mode == 3 ? 25 : 50, 0};
        // No key is scripted, so the exception leaves the art on the screen before the main screen
        // could be put back over it.
        EXPECT_THROW(show_file(con, settings, "ART.ANS"), KeysExhausted); // stops at the final wait
        const fs::path golden = kSource / "tests/vokview/golden" / g.file;
        EXPECT_EQ(screen_text(con.machine(), 1, settings.view_rows), slurp(golden.string() + ".txt"));
        EXPECT_EQ(screen_attrs(con.machine(), 1, settings.view_rows), slurp(golden.string() + ".attrs"));
    }
}

TEST(TestArt, SamplesListWithTheirArtistsAndTitles) {
    const std::vector<fs::path> samples = art_in(kSource / "samples");
    ASSERT_GE(samples.size(), 7u);
    for (const auto& f : samples) {
        SCOPED_TRACE(f.string());
        EXPECT_EQ(f.extension(), ".VOK");
        const std::string bytes = slurp(f);
        // Must come before the record is located: with a shorter file, size - 128 would wrap round
        // and point outside the buffer.
        ASSERT_GE(bytes.size(), 128u);
        // The SAUCE record is the file's last 128 bytes.
        const auto fields =
            decode_sauce(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size() - 128, 128));
        ASSERT_TRUE(fields);
        // Fields are padded with spaces, so one that was never filled in is not an empty string
        // but has nothing except spaces.
        EXPECT_NE(fields->author.find_first_not_of(' '), std::string::npos);
        EXPECT_NE(fields->title.find_first_not_of(' '), std::string::npos);
        // Every line fits the display's 255-character lines.
        const std::string art = bytes.substr(0, bytes.find('\x1a'));
        std::size_t start = 0;
        // The length leaves out the CR LF, and the next line starts two bytes after it: in
        // "ab\r\ncd\r\n" the lines run from 0 to 2 and from 4 to 6.
        for (std::size_t end; (end = art.find("\r\n", start)) != std::string::npos; start = end + 2)
            EXPECT_LE(end - start, 255u);
    }
}

} // namespace
