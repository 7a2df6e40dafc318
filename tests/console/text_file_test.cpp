// Text files on real files in a scratch directory: line reading with CR, LF
// and 0x1A, buffered disk output, files replaced whole at close, the standard
// output channel, and the run-time error exits with their DOS codes.
#include "text_file.h"

#include "console_fixture.h"
#include "scratch_dir.h"
#include "terminal/terminal_platform.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <regex>
#include <sys/ioctl.h>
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

// The two ways of opening a file for writing, for the cases they share.
struct WriteOpen {
    const char* name;
    void (TextFile::*open)(std::string_view, SourcePlace);
};
constexpr WriteOpen kWriteOpens[] = {{"open_text_write", &TextFile::open_text_write},
                                     {"open_text_replace", &TextFile::open_text_replace}};

struct TextFileTest : ConsoleTest {
    ScratchDir dir;

    // The names in the scratch directory, hidden ones included, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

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
    for (const WriteOpen& how : kWriteOpens) {
        const std::string path = dir / how.name;
        TextFile f(con);
        (f.*how.open)(path, SourcePlace::current());
        f.close_text();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << how.name;
    }
    ::umask(old);
}

TEST_F(TextFileTest, AReplacedFileStaysAsItWasUntilClose) {
    const std::string path = dir.file("out.txt", "the older content");
    ::chmod(path.c_str(), 0640);
    TextFile f(con);
    f.open_text_replace(path);
    f.write_text(std::string(200, 'x')); // a buffer's worth goes out, to the new file
    EXPECT_EQ(contents(path), "the older content");
    const std::vector<std::string> during = names();
    ASSERT_EQ(during.size(), 2u);
    EXPECT_TRUE(during[0].starts_with(".out.txt.")) << during[0]; // hidden, beside it
    EXPECT_EQ(contents(dir / during[0]).size(), 128u);
    f.write_line("y");
    f.close_text();

    EXPECT_EQ(contents(path), std::string(200, 'x') + "y\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"out.txt"});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // kept, as emptying it in place would
    remove_unfinished_files();           // a finished replacement is no longer the signal handlers' to remove
    EXPECT_EQ(contents(path).size(), 203u);
}

// A program that ends while the new file is open (here through another
// file's failure) leaves the old file whole and no new file behind.
TEST_F(TextFileTest, AnEndedProgramLeavesTheReplacedFileWhole) {
    const std::string path = dir.file("report.app", "earlier");
    const int code = failure_of([&] {
        TextFile report(con);
        report.open_text_replace(path);
        report.write_line(std::string(300, 'n'));
        TextFile missing(con);
        missing.open_text_read(dir / "missing.txt");
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(contents(path), "earlier");
    EXPECT_EQ(names(), std::vector<std::string>{"report.app"});
}

// What is in the way of a replacement decides the code as it would for an
// opening in place; nothing is left beside it.
TEST_F(TextFileTest, ReplacementFailures) {
    const std::string plain = dir.file("plain.txt", "x");
    const std::string sub = dir / "sub";
    std::filesystem::create_directory(sub);
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string full = dir / "full";
    std::filesystem::create_symlink("/dev/full", full);
    struct Case {
        const char* name;
        std::string path;
        int code;
    };
    const Case cases[] = {
        {"a directory in the way", sub, 5},
        {"in a missing directory", dir / "nodir/a.txt", 3},
        {"a file where a directory should be", plain + "/a.txt", 3},
        {"a FIFO nobody reads, opened in place", fifo, 101},
        {"a link to a full device, written through", full, 101},
    };
    for (const auto& c : cases) {
        const int code = failure_of([&] {
            TextFile f(con);
            f.open_text_replace(c.path);
            f.write_line("x");
            f.close_text();
        });
        EXPECT_EQ(code, c.code) << c.name;
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"fifo", "full", "plain.txt", "sub"}));
    EXPECT_TRUE(std::filesystem::is_empty(sub));
    EXPECT_EQ(contents(plain), "x");
}

// Files that are not ours to swap out are written in place, as they always
// were: the same file gets the new lines and keeps its owner.
TEST_F(TextFileTest, FilesNotOursToSwapOutAreWrittenInPlace) {
    const std::string sub = dir / "locked";
    std::filesystem::create_directory(sub);
    const std::string ours = dir.file("locked/ours.txt", "old");
    const std::string theirs = dir.file("theirs.txt", "old");
    const bool root = ::geteuid() == 0;
    if (root) {
        ::chmod(dir.path().c_str(), 0755);
        ASSERT_EQ(::chown(ours.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    }
    ::chmod(sub.c_str(), 0555);
    const auto rewrite = [&](const std::string& path) {
        TextFile f(con);
        return exit_code_of([&] {
            f.open_text_replace(path);
            f.write_line("new");
            f.close_text();
        });
    };
    struct stat before {};
    ASSERT_EQ(::stat(ours.c_str(), &before), 0);
    if (!root) {
        EXPECT_EQ(rewrite(ours), -1);
    } else {
        // Root may write any directory, so the file's owner writes it, in a child.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
            ::_exit(rewrite(ours) & 0xFF);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 255); // returned: no run-time error
    }
    struct stat after {};
    ASSERT_EQ(::stat(ours.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(contents(ours), "new\r\n");
    ::chmod(sub.c_str(), 0755);

    if (root) { // a file of another owner, which only root can make
        ASSERT_EQ(::stat(theirs.c_str(), &before), 0);
        EXPECT_EQ(rewrite(theirs), -1);
        ASSERT_EQ(::stat(theirs.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, 65534u);
        EXPECT_EQ(contents(theirs), "new\r\n");
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"locked", "theirs.txt"}));
}

// A signal that ends the program while a replacement is written, in a child on
// a terminal of its own with the terminal platform's handlers: the child dies
// of the signal, the new file is gone and the old one is whole.
TEST_F(TextFileTest, AnEndingSignalDuringAReplacementRemovesTheNewFile) {
    const std::string path = dir.file("AB-vok.app", "the earlier report");
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) GTEST_SKIP() << "no pseudo-terminal";
    const std::string tty_name = ::ptsname(master);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &size), 0);
    // Held open here, so the master never reads as hung up before the child has the terminal.
    const int tty_held = ::open(tty_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(tty_held, 0);
    int ended[2];
    ASSERT_EQ(::pipe2(ended, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ended[0]);
        if (::setsid() < 0 || ::open(tty_name.c_str(), O_RDWR) < 0) ::_exit(90); // the controlling terminal
        ::setenv("TERM", "xterm-256color", 1); // the pseudo-terminal's, whatever the test run has
        TerminalPlatform terminal;
        if (!terminal.open().empty()) ::_exit(91);
        terminal.start();
        Console console(terminal);
        TextFile f(console);
        f.open_text_replace(path);
        f.write_text(std::string(300, 'n'));
        ::raise(SIGTERM);
        ::_exit(92);
    }
    ::close(ended[1]);
    // The child's output is read as it comes and its cursor query answered,
    // until its end closes the pipe.
    std::string shown;
    bool answered = false;
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {ended[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[0].revents & POLLIN) {
            char buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) shown.append(buf, static_cast<std::size_t>(n));
            if (!answered && shown.find("\x1b[6n") != std::string::npos) {
                ASSERT_EQ(::write(master, "\x1b[1;1R", 6), 6);
                answered = true;
            }
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) break;
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ended[0]);
    ::close(tty_held);
    ::close(master);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(contents(path), "the earlier report");
    EXPECT_EQ(names(), std::vector<std::string>{"AB-vok.app"});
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

// Replacing included: a read-only file is never swapped out behind its owner's
// back, though the directory would allow it.
TEST_F(TextFileTest, CreatingAReadOnlyFileIsRefused) {
    const std::string path = dir.file("locked.txt", "x");
    ::chmod(path.c_str(), 0444);
    if (::geteuid() == 0) { // the child's own file
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    for (const WriteOpen& how : kWriteOpens) {
        const auto attempt = [&] {
            TextFile f(con);
            return exit_code_of([&] { (f.*how.open)(path, SourcePlace::current()); });
        };
        if (::geteuid() != 0) {
            EXPECT_EQ(attempt(), 5) << how.name;
        } else {
            // Root writes read-only files, so the attempt runs in a child without privileges.
            ::chmod(dir.path().c_str(), 0777);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
                ::_exit(attempt() & 0xFF);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 5) << how.name;
        }
        EXPECT_EQ(contents(path), "x") << how.name;
        EXPECT_EQ(names(), std::vector<std::string>{"locked.txt"}) << how.name;
    }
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
