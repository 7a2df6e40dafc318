// The DOS mask matcher as a table, and the directory search over scratch
// directories: which entries it lists, where it looks, how names are shown.
#include "files/dir_search.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace vok;
using vok::testing::ScratchDir;

namespace {

struct MaskCase {
    const char* mask;
    const char* name;
    bool matches;
};

const MaskCase kMaskCases[] = {
    {"*.VOK", "ART.VOK", true},
    {"*.VOK", "art.vok", true},
    {"*.vok", "Art.VoK", true},
    {"*.VOK", "ART.VOKX", false},
    {"*.VOK", "ART", false},
    {"*.VOK", "A.B.VOK", true}, // the extension follows the last dot
    {"*.ANS", "SVX-GAME.VII.ans", true},
    {"*.VII", "SVX-GAME.VII.ans", false},
    {"*", "README", true},
    {"*", "ART.VOK", false}, // no extension in the mask: only names without one
    {"*.*", "README", true},
    {"*.*", "ART.VOK", true},
    {"A?.VOK", "A.VOK", true}, // ? also matches the end of the part
    {"A?.VOK", "AB.VOK", true},
    {"A?.VOK", "ABC.VOK", false},
    {"?B.VOK", "B.VOK", false},
    {"A?C", "A", false},
    {"?????.*", "AB", true},
    {"*.VO?", "X.VO", true},
    {"*.VO?", "X.VOK", true},
    {"*.V?K", "X.VK", false},
    {"A*B.VOK", "AXYZ.VOK", true}, // what follows a * in its part is ignored
    {"*X.VOK", "ART.VOK", true},
    {"ART.*", "ART", true},
    {"ART.*", "ARTS.VOK", false},
    {"ART.", "ART", true},
    {"ART.", "ART.VOK", false},
    {"ART", "ART.VOK", false},
    {"ART.VOK", "ART.VOK", true},
    {"ART.VOK", "ARX.VOK", false},
    {"\x87.VOK", "\x87.vok", true}, // CP437 bytes above 127 compare as they are
    {"\x80.VOK", "\x87.VOK", false},
};

TEST(DosMaskMatch, Table) {
    for (const auto& c : kMaskCases)
        EXPECT_EQ(dos_mask_match(c.mask, c.name), c.matches) << "mask \"" << c.mask << "\" name \"" << c.name << '"';
}

std::vector<std::string> all_names(DirSearch& search, const std::string& mask) {
    std::vector<std::string> names;
    for (int status = search.find_first(mask); status == 0; status = search.find_next())
        names.push_back(search.found_name());
    return names;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

void make_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

TEST(DirSearch, ListsRegularFilesAndLinksToThemOnly) {
    ScratchDir dir;
    namespace fs = std::filesystem;
    dir.file("plain.vok");
    dir.file("a-very-long-file-name-kept-whole.vok");
    dir.file(".hidden.vok");
    dir.file("other.txt");
    fs::create_directory(dir / "folder.vok");
    ASSERT_EQ(::mkfifo((dir / "pipe.vok").c_str(), 0600), 0);
    make_socket(dir / "sock.vok");
    fs::create_symlink(dir / "plain.vok", dir / "link.vok");
    fs::create_symlink(dir / "missing.vok", dir / "dangling.vok");
    fs::create_directory_symlink(dir / "folder.vok", dir / "dirlink.vok");

    DirSearch search;
    const auto names = all_names(search, dir / "*.VOK");
    EXPECT_EQ(sorted(names),
              (std::vector<std::string>{"a-very-long-file-name-kept-whole.vok", "link.vok", "plain.vok"}));
    EXPECT_NE(search.find_next(), 0);
}

TEST(DirSearch, NamesComeSortedWithoutRegardToCase) {
    ScratchDir dir;
    // Created in an order no directory keeps; enough of them that a hashed directory scatters them.
    // Letters as small letters; names alike but for case, capitals first; other bytes by their value.
    const std::vector<std::string> expected = {"0.ans",           "10.ans",   "2.ans",      "_first.ans", "a.ans",
                                               "B.ans",           "b.ans",    "Banner.ans", "banner.ANS", "c-1.ans",
                                               "caf\xC3\xA9.ans", "Zeta.ans", "zz.ans"};
    for (auto it = expected.rbegin(); it != expected.rend(); ++it)
        dir.file(*it);
    for (int i = 0; i < 40; ++i)
        dir.file("x" + std::to_string(i) + ".txt"); // not matched, only there to fill the directory
    DirSearch search;
    EXPECT_EQ(all_names(search, dir / "*.ANS"), expected);
}

TEST(DirSearch, FoundPathOpensTheFileInTheMaskDirectory) {
    ScratchDir dir;
    dir.file("ONE.VOK", "first");
    DirSearch search;
    ASSERT_EQ(search.find_first(dir / "*.VOK"), 0);
    EXPECT_EQ(search.found_name(), "ONE.VOK");
    EXPECT_EQ(search.found_display_name(), "ONE.VOK");
    EXPECT_EQ(search.found_path(), dir / "ONE.VOK");
    EXPECT_TRUE(std::filesystem::is_regular_file(search.found_path()));
    EXPECT_NE(search.find_next(), 0);
}

TEST(DirSearch, BackslashSeparatesTheDirectoryToo) {
    ScratchDir dir;
    dir.file("ONE.VOK");
    std::string mask = dir / "*.VOK";
    std::replace(mask.begin(), mask.end(), '/', '\\');
    DirSearch search;
    ASSERT_EQ(search.find_first(mask), 0);
    EXPECT_EQ(search.found_path(), dir / "ONE.VOK");
}

TEST(DirSearch, DirectoryPartIsConvertedFromCp437) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "\xC3\x87"); // "Ç" as the system spells it
    dir.file("\xC3\x87/ART.VOK");
    DirSearch search;
    ASSERT_EQ(search.find_first(dir / "\x80/*.VOK"), 0); // "Ç" in CP437
    EXPECT_EQ(search.found_path(), dir / "\xC3\x87/ART.VOK");
}

TEST(DirSearch, DirectoryPartIsMatchedWithoutRegardToCase) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "art/Old");
    dir.file("art/Old/ONE.VOK");
    dir.file("ART.VOK"); // a file of the upper-case name is no directory
    DirSearch search;
    ASSERT_EQ(search.find_first(dir / "ART/OLD/*.VOK"), 0);
    EXPECT_EQ(search.found_path(), dir / "art/Old/ONE.VOK");
    EXPECT_NE(search.find_first(dir / "ART.VOK/*.*"), 0);
}

TEST(DirSearch, NamesAreMatchedAndShownInCp437) {
    ScratchDir dir;
    dir.file("caf\xC3\xA9.vok");  // "café": é is 0x82
    dir.file("\xE6\x97\xA5.vok"); // a CJK character has no CP437 byte
    dir.file("\xE2\x99\xAA.vok"); // "♪" is CP437 13, a CR when written: shown as '?'
    dir.file("\xFF.vok");         // a Latin-1 byte, not UTF-8: shown as '?', opened as it is
    DirSearch search;
    ASSERT_EQ(search.find_first(dir / "CAF\x82.VOK"), 0);
    EXPECT_EQ(search.found_name(), "caf\xC3\xA9.vok");
    EXPECT_EQ(search.found_display_name(), "caf\x82.vok");
    EXPECT_NE(search.find_next(), 0);

    std::vector<std::string> shown;
    for (int status = search.find_first(dir / "?.VOK"); status == 0; status = search.find_next()) {
        shown.push_back(search.found_display_name());
        EXPECT_TRUE(std::filesystem::is_regular_file(search.found_path()));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"?.vok", "?.vok", "?.vok"}));
}

TEST(DirSearch, MaskWithoutDirectorySearchesTheCurrentOne) {
    ScratchDir dir;
    dir.file("HERE.VOK");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    DirSearch search;
    const int status = search.find_first("*.VOK");
    const std::string path = search.found_path();
    std::filesystem::current_path(previous);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(path, "HERE.VOK");
}

TEST(DirSearch, FailuresReportNonZero) {
    ScratchDir dir;
    dir.file("ONE.VOK");
    DirSearch search;
    EXPECT_NE(search.find_first(dir / "*.TXT"), 0);                   // no match
    EXPECT_NE(search.find_first(dir / "nowhere/*.VOK"), 0);           // no such directory
    EXPECT_NE(search.find_first(dir / "ONE.VOK/*.*"), 0);             // a file is no directory
    EXPECT_NE(search.find_first(dir / ""), 0);                        // nothing to match
    EXPECT_NE(search.find_first(dir.path().string() + "*/*.VOK"), 0); // wildcards in the directory
    EXPECT_EQ(search.found_name(), "");
}

} // namespace
