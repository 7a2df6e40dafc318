// vokview --print of the same bytes from a file and through a pipe: the same
// output, messages and exit code, the trailer cut and its iCE flag taken
// either way (a pipe's at its end); and a record claiming more columns than
// a canvas holds, printed 80 wide with one line saying why.
#include "scratch_dir.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

using vok::testing::ScratchDir;

namespace {

namespace fs = std::filesystem;
const fs::path kSource = VOK_SOURCE_DIR;

struct Printed {
    std::string out, err;
    int code = 0;
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// `file` printed by its name, or piped through cat as standard input (-).
// Standard error goes to a file of the scratch directory.
Printed print(const ScratchDir& dir, const std::string& file, bool piped = false) {
    const std::string quoted = "'" + file + "'";
    const std::string command = (piped ? "cat " + quoted + " | " : std::string()) +
                                "'" VOKVIEW_BINARY "' --print --colors=24bit " + (piped ? "-" : quoted) + " 2>'" +
                                (dir / "err") + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    Printed p;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        p.out.append(buffer, n);
    p.code = WEXITSTATUS(::pclose(pipe));
    p.err = slurp(dir / "err");
    return p;
}

TEST(PrintSources, AFileAndAPipeOfItPrintTheSame) {
    ScratchDir dir;
    std::string ice = vok::test::sauce("Ice", "A");
    ice[105] = 0x01;
    const std::string no_eof = dir.file("no_eof.ans", "\x1b[5;44mblink or bright\r\nline two\r\n" + ice);
    const std::string comments = dir.file("comments.ans", "art\r\n\x1a"
                                                          "COMNT" +
                                                              std::string(64, 'c') + vok::test::sauce("C", "A", 1));
    const std::string xbin = (kSource / "tests/fixtures/format-art/AVG-LARA.xb").string();
    for (const std::string& file : {no_eof, comments, xbin}) {
        SCOPED_TRACE(file);
        const Printed from_file = print(dir, file);
        const Printed from_pipe = print(dir, file, true);
        EXPECT_EQ(from_file.code, 0) << from_file.err;
        EXPECT_FALSE(from_file.out.empty());
        EXPECT_EQ(from_pipe.out, from_file.out);
        EXPECT_EQ(from_pipe.err, from_file.err);
        EXPECT_EQ(from_pipe.code, from_file.code);
        EXPECT_EQ(from_file.out.find("SAUCE"), std::string::npos);
        EXPECT_EQ(from_file.out.find("COMNT"), std::string::npos);
    }
    // The record's iCE flag reached the piped rows: a bright background, never blink.
    const Printed piped = print(dir, no_eof, true);
    EXPECT_NE(piped.out.find("bright"), std::string::npos);
    EXPECT_EQ(piped.out.find("\x1b[5"), std::string::npos);
}

TEST(PrintSources, ARecordClaimingMoreColumnsThanACanvasHoldsIsPrinted80Wide) {
    ScratchDir dir;
    const std::string art = "\x1b[44m" + std::string(80, 'w') + "\x1b[0mnext\r\n";
    const std::string plain = dir.file("plain.ans", art);
    const std::string lying = dir.file("lying.ans", art + '\x1a' + vok::test::wide_sauce(65535));
    const Printed truth = print(dir, plain);
    const Printed lie = print(dir, lying);
    EXPECT_EQ(lie.code, 0);
    EXPECT_EQ(lie.out, truth.out);
    EXPECT_EQ(lie.err,
              "vokview: " + lying + ": its record says 65535 columns, more than the 1024 kept: printed 80 wide\n");
    // The widest a canvas holds is believed, and says nothing.
    const std::string widest = dir.file("widest.ans", art + '\x1a' + vok::test::wide_sauce(1024));
    const Printed believed = print(dir, widest);
    EXPECT_EQ(believed.code, 0);
    EXPECT_EQ(believed.err, "");
    EXPECT_NE(believed.out, truth.out) << "printed 1024 wide";
}

} // namespace
