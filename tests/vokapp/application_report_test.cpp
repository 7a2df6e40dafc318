// The report: golden files for every role and for none, the file name rules,
// and the run-time error exit when the file cannot be written, which leaves an
// earlier report whole and nothing else behind.
#include "application_report.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vok;
using namespace vok::testing;
using namespace std::string_view_literals;

namespace {

struct GoldenCase {
    const char* name;
    std::string keys;
    const char* report_name; // as the file system spells it
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// A complete application typed into the program, compared with the checked-in
// report. A mismatch leaves the report written next to the scratch directory.
class GoldenReport : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenReport, MatchesTheFixture) {
    const GoldenCase& c = GetParam();
    ScratchDir dir(ScratchDir::entered);
    MemoryPlatform p;
    type_keys(p, c.keys);

    ASSERT_EQ(run_program(p), 0);
    EXPECT_EQ(p.keys_left(), 0u);

    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    const std::string report = read_bytes(dir.path() / c.report_name);
    EXPECT_TRUE(report_matches(report, c.name));
}

const std::string kAnsiArtist =
    "\r" + // Enter at once: ANSi Artist
    fields({"Dark Lotus", "DL", "Daniel Lortie", "Montréal", "Québec", "030776", "5145550123", "5145550188"}) + "y" +
    fields({"Ice Kings", "Blocktronic", ""}) + "n" + fields({"486DX2-66 8MB", "USR Sportster 14.4"}) +
    fields({"Three years", "Shading, logos", "Cartoon figures", "Shaded", "40", "12", "Ice Kings logo",
            "TheDraw, XBinEdit"}) +
    fields({"I have drawn ANSi since 1991 and want to", "work with the best group on the scene.", "",
            "Thz\banks for reading!", "", "", "", "", "-- DL"}) +
    "Y ";

const std::string kVgaArtist =
    std::string(kDown) + "\r" +
    fields({"Pixel Witch", "PW", "Paula Wirth", "Regina", "Saskatchewan", "1122", "3065550100", ""}) + "N" + "Y" +
    fields({"Pixel Palace", "3065550177", "Since 1989, 2 nodes"}) + fields({"386SX-25", "Zoom 2400"}) +
    fields({"Trident 8900 1MB", "Two years", "Fractal scenes", "Faces", "25", "Deluxe Paint IIe"}) +
    fields({"VGA is my canvas.", "", "", "", "", "", "", "", ""}) + "xy" +
    std::string(kUp); // a wrong key, then the dismissing key is an extended one

const std::string kMusician = std::string(kDown) + std::string(kDown) + "\r" +
                              fields({"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "é/", "Mozart Zimmer", "Kingston", "Ontario",
                                      "121270", "6135550000", "6135550001"}) +
                              "n" + "n" + fields({"Amiga 500", "Supra 2400"}) +
                              fields({"Gravis UltraSound", "Trackers, chip tunes", "Vocals", "Four years", "31", "7",
                                      "Nightfall", "FastTracker, ScreamTracker"}) +
                              fields({"Music", "is", "what", "I", "do", "all", "day", "and", "night."}) + "y\r";

const std::string kCoder =
    std::string(kUp) + std::string(kUp) + "\r" +
    fields({"Null Pointer", "np", "Nils Peterson", "Winnipeg", "Manitoba", "090979", "2045550111", "2045550112"}) +
    "Y" + fields({"Code Red", "Byte Force", "Asm Nation"}) + "y" +
    fields({"The Stack", "2045550199", "Three years as a sysop"}) + fields({"486DX-33", "Courier HST"}) +
    fields({"Since 1988", "Pascal, C, assembler", "Loaders, intros", "Graphics", "A 40k line BBS door"}) + "qy" + "N" +
    fields({"Plasma, fire, starfields"}) +
    fields({"I write tight code", "and want to write", "loaders for VOK.", "", "", "", "", "", ""}) + "Y\r";

const std::string kCourier =
    std::string(kUp) + "\r" +
    fields({"Fast Eddie", "FE", "Edward Fast", "Moncton", "New Brunswick", "010170", "5065550123", "5065550124"}) +
    "n" + "n" + fields({"386DX-40", "USR Dual Standard"}) + "y" +
    fields({"Speed Freaks", "Night Riders", "Zip Crew",
            "0123456789012345678901234567890123456789012345678901234567890123456789AB-overflow-ZZ", "The Stack",
            "Pixel Palace"}) +
    "n" + fields({"3", "16800", "40 MHz"}) + fields({"", "", "", "", "", "", "", "", ""}) + "y ";

const std::string kNoRole = "\x1b" + fields({"", "", "", "", "", "", "", ""}) + "n" + "n" + fields({"", ""}) +
                            fields({"", "", "", "", "", "", "", "", ""}) + "Y ";

INSTANTIATE_TEST_SUITE_P(Roles, GoldenReport,
                         ::testing::Values(GoldenCase{"ansi_artist", kAnsiArtist, "DL-vok.app"},
                                           GoldenCase{"vga_artist", kVgaArtist, "PW-vok.app"},
                                           GoldenCase{"musician", kMusician, "é_-vok.app"},
                                           GoldenCase{"coder", kCoder, "np-vok.app"},
                                           GoldenCase{"courier", kCourier, "FE-vok.app"},
                                           GoldenCase{"no_role", kNoRole, "noalias-vok.app"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cursor, editing and function keys, Tab, Esc and other control keys typed
// between all the keys of the forms (after the role menu, before the closing
// question) leave the report as the keys typed without them.
TEST(GoldenReportKeys, KeysThatAreNotTextLeaveTheReportAsTyped) {
    const std::string strays = std::string(kNotText) + "\t\x1b\x01\n";
    std::string keys = kAnsiArtist.substr(0, 1);
    for (std::size_t i = 1; i + 2 < kAnsiArtist.size(); ++i) {
        const bool continues_a_character = (static_cast<unsigned char>(kAnsiArtist[i]) & 0xC0) == 0x80;
        if (!continues_a_character) keys += strays;
        keys += kAnsiArtist[i];
    }
    keys += kAnsiArtist.substr(kAnsiArtist.size() - 2);
    ScratchDir dir(ScratchDir::entered);
    MemoryPlatform p;
    type_keys(p, keys);

    ASSERT_EQ(run_program(p), 0);
    EXPECT_EQ(p.keys_left(), 0u);
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_TRUE(report_matches(read_bytes(dir.path() / "DL-vok.app"), "ansi_artist"));
}

// The report's shape by role: line count, CR LF between lines, none at the end.
TEST(ReportLayout, LineCountsAndEndsByRole) {
    const std::pair<char, std::size_t> expected[] = {{'A', 52}, {'V', 50}, {'M', 52}, {'C', 52}, {'U', 55}, {0, 43}};
    for (auto [role, lines] : expected) {
        ScratchDir dir(ScratchDir::entered);
        MemoryPlatform p;
        Console con(p);
        AnswerSheet sheet;
        sheet.role_code = role;
        sheet.alias = "ZZ";
        write_report(con, sheet);
        const std::string report = read_bytes(dir.path() / "ZZ-vok.app");
        std::size_t crlf = 0;
        for (std::size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", at + 2))
            ++crlf;
        EXPECT_EQ(crlf + 1, lines) << role;
        EXPECT_EQ(report.substr(report.size() - 79), "\r\n" + std::string(77, '\xC4')) << role;
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), static_cast<long>(crlf)) << role;
        EXPECT_EQ(report.find('\x1A'), std::string::npos) << role;
    }
}

TEST(ReportName, IsAFileNameInTheCurrentDirectory) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "noalias-vok.app"},    {"-", "_-vok.app"},
        {"-x", "_x-vok.app"},       {"x-", "x--vok.app"},
        {"A", "A-vok.app"},         {"NO", "NO-vok.app"},
        {"no", "no-vok.app"},       {"/x", "_x-vok.app"},
        {"\\:", "__-vok.app"},      {"..", "..-vok.app"},
        {"\0\x1f"sv, "__-vok.app"}, {"\x7f", "_-vok.app"},
        {"\x82\xE1", "éß-vok.app"}, {"\xDB\xFF", "█\u00A0-vok.app"},
    };
    for (auto [alias, name] : cases)
        EXPECT_EQ(report_file_name(Alias(alias)), name);
}

TEST(ReportFile, ReplacesAnExistingFileOfTheSameName) {
    ScratchDir dir(ScratchDir::entered);
    std::ofstream(dir.path() / "AB-vok.app") << std::string(10000, 'x');
    MemoryPlatform p;
    Console con(p);
    AnswerSheet sheet;
    sheet.alias = "AB";
    write_report(con, sheet);
    const std::string report = read_bytes(dir.path() / "AB-vok.app");
    EXPECT_EQ(report.find("xx"), std::string::npos);
    EXPECT_EQ(report.substr(0, 77), std::string(77, '\xC4'));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A name the file system refuses, and a disk that fills: the run-time error
// line on standard output, its code as the exit code, no report claimed, and
// the line for standard error naming the report and the cause.
// Writes the report of alias "AB" in the scratch directory and returns how
// the program ended; standard output is left in `p`.
ProgramExit report_exit(MemoryPlatform& p) {
    Console con(p);
    AnswerSheet sheet;
    sheet.alias = "AB";
    try {
        write_report(con, sheet);
    } catch (const ProgramExit& e) {
        return e;
    }
    ADD_FAILURE() << "write_report returned";
    return {-1, false, {}, 0};
}

TEST(ReportFailure, ACreateThatFailsEndsTheProgramWithItsCode) {
    ScratchDir dir(ScratchDir::entered);
    std::filesystem::create_directory(dir.path() / "AB-vok.app");
    MemoryPlatform p;
    const ProgramExit exit = report_exit(p);
    EXPECT_EQ(exit.code, 5);
    EXPECT_EQ(p.stdout_bytes.substr(0, 21), "Runtime error 005 at ");
    EXPECT_EQ(report_failure(exit), "cannot write AB-vok.app: Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "AB-vok.app"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ReportFailure, AWriteThatFailsEndsTheProgramWithItsCode) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ScratchDir dir(ScratchDir::entered);
    std::filesystem::create_symlink("/dev/full", dir.path() / "AB-vok.app");
    MemoryPlatform p;
    const ProgramExit exit = report_exit(p);
    EXPECT_EQ(exit.code, 101);
    EXPECT_EQ(p.stdout_bytes.substr(0, 21), "Runtime error 101 at ");
    EXPECT_EQ(report_failure(exit), "cannot write AB-vok.app: No space left on device");
}

// The line names the file as the shell takes it back; a failure without an
// errno value says its run-time error; an end that names no file says nothing.
TEST(ReportFailure, TheLineForStandardError) {
    const std::pair<ProgramExit, std::string_view> cases[] = {
        {{101, true, "a b-vok.app", ENOSPC}, "cannot write 'a b-vok.app': No space left on device"},
        {{5, true, "é$-vok.app", EACCES}, "cannot write 'é$-vok.app': Permission denied"},
        {{101, true, "AB-vok.app", 0}, "cannot write AB-vok.app: run-time error 101"},
        {{5, true, {}, EACCES}, ""},
        {{255, true, {}, 0}, ""},
    };
    for (const auto& [exit, line] : cases)
        EXPECT_EQ(report_failure(exit), line) << exit.file;
}

// The report's run in a child process, for the limits set there: the child's
// exit code is the program's, and its standard output, then the line for
// standard error, go to the child's standard error for the death test to match.
[[noreturn]] void report_in_child(bool without_privileges) {
    if (without_privileges && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(99);
    MemoryPlatform p;
    const ProgramExit exit = report_exit(p);
    std::fputs(p.stdout_bytes.c_str(), stderr);
    std::fprintf(stderr, "%s\n", report_failure(exit).c_str());
    std::_Exit(exit.code);
}

// A file may grow to 1000 bytes, a third of a report; the write past the
// limit fails instead of raising its signal.
[[noreturn]] void report_in_child_with_a_size_limit() {
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    report_in_child(false);
}

// A disk that fills (here the file size limit) part way through the report:
// the earlier report keeps every byte and no new file is left.
TEST(ReportFailure, AWriteThatFailsPartWayKeepsTheEarlierReport) {
    ScratchDir dir(ScratchDir::entered);
    std::string earlier(5000, 'e');
    earlier[0] = '\xC4';
    std::ofstream(dir.path() / "AB-vok.app", std::ios::binary) << earlier;
    EXPECT_EXIT(report_in_child_with_a_size_limit(), ::testing::ExitedWithCode(101),
                "^Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\ncannot write AB-vok.app: File too large\n$");
    EXPECT_EQ(read_bytes(dir.path() / "AB-vok.app"), earlier);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A read-only report is refused, not swapped out, though the directory would
// allow it. Root may write any file, so the child gives up its privileges.
TEST(ReportFailure, AReadOnlyReportIsRefused) {
    ScratchDir dir(ScratchDir::entered);
    std::ofstream(dir.path() / "AB-vok.app") << "kept";
    ::chmod((dir.path() / "AB-vok.app").c_str(), 0444);
    if (::geteuid() == 0) { // the child's own file
        ASSERT_EQ(::chown((dir.path() / "AB-vok.app").c_str(), 65534, 65534), 0);
    }
    ::chmod(dir.path().c_str(), 0777);
    EXPECT_EXIT(report_in_child(true), ::testing::ExitedWithCode(5),
                "^Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\ncannot write AB-vok.app: Permission denied\n$");
    EXPECT_EQ(read_bytes(dir.path() / "AB-vok.app"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A folder the applicant may not write: the report cannot be created there.
TEST(ReportFailure, AReadOnlyFolderRefusesTheReport) {
    ScratchDir dir(ScratchDir::entered);
    ::chmod(dir.path().c_str(), 0555);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
    }
    EXPECT_EXIT(report_in_child(true), ::testing::ExitedWithCode(5),
                "^Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\ncannot write AB-vok.app: Permission denied\n$");
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
