// Text files on real files in a scratch directory: line reading with CR, LF
// and 0x1A, buffered disk output, the standard output channel, and the
// run-time error exits with their DOS codes.
#include "text_file.h"

#include "../platform/scratch_dir.h"
#include "console_fixture.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vok::testing {
namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TextFileTest : ConsoleTest {
    ScratchDir dir;

    std::vector<std::string> read_all(const std::string& path, std::size_t max) {
        TextFile f(con);
        f.open_text_read(path);
        std::vector<std::string> lines;
        while (!f.at_eof())
            lines.push_back(f.read_line(max).str());
        EXPECT_EQ(f.read_line(max), ""); // at the end, reading yields nothing more
        EXPECT_TRUE(f.at_eof());
        f.close_text();
        return lines;
    }

    // The exit code of `step`, checking the run-time error line it left on standard output.
    template <typename Step> int failure_of(Step&& step) {
        platform.stdout_bytes.clear();
        const int code = exit_code_of(step);
        char expected[32];
        std::snprintf(expected, sizeof expected, "Runtime error %03d at ", code);
        const std::regex line(std::string(expected) + "[0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
        EXPECT_TRUE(std::regex_match(platform.stdout_bytes, line)) << platform.stdout_bytes;
        return code;
    }
};

TEST_F(TextFileTest, ReadingLines) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t max;
        std::vector<std::string> lines;
    };
    const std::string long_line(300, 'L');
    const Case cases[] = {
        {"CR LF ends lines", "abc\r\ndef\r\n", 255, {"abc", "def"}},
        {"a long line is cut, the next starts after it",
         long_line + "\r\nnext\r\n",
         255,
         {std::string(255, 'L'), "next"}},
        {"cut to max", "abcdef\r\ngh", 3, {"abc", "gh"}},
        {"LF alone is an ordinary character", "a\nb\r\nc", 255, {"a\nb", "c"}},
        {"only one LF after CR is skipped", "a\r\n\nb", 255, {"a", "\nb"}},
        {"CR alone ends a line", "a\r\rb", 255, {"a", "", "b"}},
        {"last line without an end", "abc", 255, {"abc"}},
        {"0x1A ends the file inside a line",
         std::string("ab\x1A"
                     "cd\r\nef\r\n"),
         255,
         {"ab"}},
        {"0x1A at the start of a line", std::string("ab\r\n\x1A\r\nmore"), 255, {"ab"}},
        {"0x1A first",
         std::string("\x1A"
                     "abc"),
         255,
         {}},
        {"empty file", "", 255, {}},
        {"CR LF split across buffer loads", std::string(127, 'x') + "\r\ny", 255, {std::string(127, 'x'), "y"}},
        {"bytes of every value", std::string("\x00\x01\xFF\x7F", 4), 255, {std::string("\x00\x01\xFF\x7F", 4)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_all(dir.file("in.txt", c.bytes), c.max), c.lines) << c.name;
}

TEST_F(TextFileTest, EndOfFileMarkIsNeverConsumed) {
    TextFile f(con);
    f.open_text_read(dir.file("mark.txt", std::string("ab\x1A"
                                                      "cd")));
    EXPECT_FALSE(f.at_eof());
    EXPECT_EQ(f.read_line(255), "ab");
    EXPECT_TRUE(f.at_eof());
    EXPECT_EQ(f.read_line(255), "");
    EXPECT_EQ(f.read_line(255), "");
    EXPECT_TRUE(f.at_eof());
}

TEST_F(TextFileTest, DiskOutputIsCompleteOnlyAfterClose) {
    const std::string path = dir.file("out.txt", "an older, longer content");
    TextFile f(con);
    f.open_text_write(path);
    EXPECT_EQ(contents(path), ""); // replaced at once
    f.write_text("ab");
    f.write_char('c');
    f.write_line("d");
    f.write_line();
    EXPECT_EQ(contents(path), "");
    f.write_text(std::string(200, 'x'));
    EXPECT_EQ(contents(path).size(), 128u); // one buffer's worth has gone out
    f.close_text();
    EXPECT_EQ(contents(path), "abcd\r\n\r\n" + std::string(200, 'x'));
}

TEST_F(TextFileTest, NewFileGetsReadWriteModeBeforeUmask) {
    const mode_t old = ::umask(022);
    const std::string path = dir / "new.txt";
    TextFile f(con);
    f.open_text_write(path);
    f.close_text();
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(TextFileTest, ReopeningAnOpenFileClosesItFirst) {
    const std::string first = dir / "first.txt";
    TextFile f(con);
    f.open_text_write(first);
    f.write_line("kept");
    f.open_text_read(first);
    EXPECT_EQ(f.read_line(80), "kept");
}

TEST_F(TextFileTest, RunTimeExitLeavesTheBufferUnwritten) {
    const std::string path = dir / "report.app";
    const int code = failure_of([&] {
        TextFile report(con);
        report.open_text_write(path);
        report.write_line("lost in the buffer");
        TextFile missing(con);
        missing.open_text_read(dir / "missing.txt");
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(contents(path), "");
}

TEST_F(TextFileTest, StandardOutputGetsEveryWriteAtOnce) {
    TextFile out(con);
    out.open_text_write("");
    out.write_line("one");
    EXPECT_EQ(platform.stdout_bytes, "one\r\n");
    out.write_text("a");
    EXPECT_EQ(platform.stdout_bytes, "one\r\na");
    out.write_line(std::string(300, 'z'));
    EXPECT_EQ(platform.stdout_bytes, "one\r\na" + std::string(300, 'z') + "\r\n");
    out.close_text();
    EXPECT_EQ(platform.stdout_bytes.size(), 308u);
    EXPECT_EQ(row_text(machine(), 1, 1, 3), "   "); // nothing through the console window
}

TEST_F(TextFileTest, StandardOutputOnTheDisplayGoesThroughTheDriver) {
    platform.stdout_display = true;
    con.set_text_attr(0x4E);
    TextFile out(con);
    out.open_text_write("");
    out.write_line("shown");
    EXPECT_EQ(platform.stdout_bytes, "");
    EXPECT_EQ(row_text(machine(), 1, 1, 6), "shown ");
    EXPECT_EQ(cursor(), (ScreenPos{1, 2}));
}

TEST_F(TextFileTest, OperatingSystemFailures) {
    const std::string plain = dir.file("plain.txt", "x");
    const std::string sub = dir / "sub";
    std::filesystem::create_directory(sub);
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::function<void(TextFile&)> step;
        int code;
    };
    const std::vector<Case> cases = {
        {"read a missing file", [&](TextFile& f) { f.open_text_read(dir / "missing.txt"); }, 2},
        {"read the empty name", [&](TextFile& f) { f.open_text_read(""); }, 2},
        {"read in a missing directory", [&](TextFile& f) { f.open_text_read(dir / "nodir/a.txt"); }, 3},
        {"create in a missing directory", [&](TextFile& f) { f.open_text_write(dir / "nodir/a.txt"); }, 3},
        {"a file where a directory should be", [&](TextFile& f) { f.open_text_write(plain + "/a.txt"); }, 3},
        {"create over a directory", [&](TextFile& f) { f.open_text_write(sub); }, 5},
        {"read a directory", [&](TextFile& f) { f.open_text_read(sub); }, 5},
        {"read a FIFO", [&](TextFile& f) { f.open_text_read(fifo); }, 5},
        {"read a device", [&](TextFile& f) { f.open_text_read("/dev/null"); }, 5},
        {"create over a FIFO nobody reads", [&](TextFile& f) { f.open_text_write(fifo); }, 101},
        {"write to a full device",
         [&](TextFile& f) {
             f.open_text_write("/dev/full");
             f.write_line("x");
         },
         101},
    };
    for (const auto& c : cases) {
        const int code = failure_of([&] {
            TextFile f(con);
            c.step(f);
        });
        EXPECT_EQ(code, c.code) << c.name;
    }
}

TEST_F(TextFileTest, CreatingAReadOnlyFileIsRefused) {
    const std::string path = dir.file("locked.txt", "x");
    ::chmod(path.c_str(), 0444);
    if (::geteuid() != 0) {
        TextFile f(con);
        EXPECT_EQ(failure_of([&] { f.open_text_write(path); }), 5);
    } else {
        // Root writes read-only files, so the attempt runs in a child without privileges.
        ::chmod(dir.path().c_str(), 0755);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
            TextFile f(con);
            ::_exit(exit_code_of([&] { f.open_text_write(path); }) & 0xFF);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 5);
    }
    EXPECT_EQ(contents(path), "x");
}

TEST_F(TextFileTest, StandardOutputWriteFailure) {
    platform.stdout_error = EPIPE;
    TextFile out(con);
    out.open_text_write("");
    EXPECT_EQ(exit_code_of([&] { out.write_line("x"); }), 101);
}

TEST_F(TextFileTest, StateErrors) {
    const std::string in = dir.file("in.txt", "line\r\n");
    const std::string out = dir / "out.txt";
    struct Case {
        const char* name;
        std::function<void(TextFile&)> step;
        int code;
    };
    const std::vector<Case> cases = {
        {"write before open", [](TextFile& f) { f.write_line("x"); }, 103},
        {"read before open", [](TextFile& f) { f.read_line(10); }, 103},
        {"end-of-file test before open", [](TextFile& f) { f.at_eof(); }, 103},
        {"close before open", [](TextFile& f) { f.close_text(); }, 103},
        {"write after close",
         [&](TextFile& f) {
             f.open_text_write(out);
             f.close_text();
             f.write_char('x');
         },
         103},
        {"read a file open for writing",
         [&](TextFile& f) {
             f.open_text_write(out);
             f.read_line(10);
         },
         104},
        {"end-of-file test on output",
         [&](TextFile& f) {
             f.open_text_write("");
             f.at_eof();
         },
         104},
        {"write a file open for reading",
         [&](TextFile& f) {
             f.open_text_read(in);
             f.write_text("x");
         },
         105},
        {"write standard output after close",
         [&](TextFile& f) {
             f.open_text_write("");
             f.close_text();
             f.write_line();
         },
         103},
    };
    for (const auto& c : cases) {
        const int code = failure_of([&] {
            TextFile f(con);
            c.step(f);
        });
        EXPECT_EQ(code, c.code) << c.name;
    }
    EXPECT_EQ(contents(in), "line\r\n");
}

} // namespace
} // namespace vok::testing
