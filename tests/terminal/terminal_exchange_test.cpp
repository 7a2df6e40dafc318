// The terminal platform against a terminal on a pty: the program runs in a
// child whose controlling terminal is the pty, libvterm plays the terminal on
// the master side, and the test decides when its answers go back: on time,
// late, split, or never. Checked: the start-up queries and their fence, keys
// typed among late answers, mouse reporting switched off, the probes' answers
// deciding repeats and 24-bit colour, and frames paced by their answers.
#include "art_window.h"
#include "console.h"
#include "machine/machine.h"
#include "program_exit.h"
#include "terminal/terminal_platform.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace vok;

namespace {

std::uint64_t clock_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The program's side: what it reports goes to `report`, one line each.
using Program = std::function<void(TerminalPlatform&, std::FILE* report)>;

class PtyTerminal {
public:
    PtyTerminal() : vt_(vterm_new(25, 80)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
        vterm_output_set_callback(
            vt_,
            [](const char* s, size_t len, void* user) { static_cast<PtyTerminal*>(user)->answers_.append(s, len); },
            this);
    }
    ~PtyTerminal() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
        vterm_free(vt_);
    }
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Starts the program in a child with the given environment on a fresh 80x25 pty.
    void spawn(const std::vector<std::pair<const char*, const char*>>& environment, const Program& program) {
        winsize ws{25, 80, 0, 0};
        int slave = -1;
        char name[128];
        ASSERT_EQ(::openpty(&master_, &slave, name, nullptr, &ws), 0);
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            ::close(master_);
            ::close(report[0]);
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0); // kept open: the master never sees a hang-up
            for (const auto& [key, value] : environment)
                if (*value != 0)
                    ::setenv(key, value, 1);
                else
                    ::unsetenv(key); // empty: not set at all
            std::FILE* out = ::fdopen(report[1], "w");
            {
                TerminalPlatform platform;
                if (const std::string error = platform.open(); !error.empty()) {
                    std::fprintf(out, "refused: %s\n", error.c_str());
                } else {
                    platform.start();
                    program(platform, out);
                    platform.restore();
                }
            }
            std::fclose(out);
            ::_exit(0);
        }
        ::close(slave);
        ::close(report[1]);
        report_ = report[0];
    }

    // Reads what the program writes for `ms`, into the emulator; the emulator's
    // answers go back at once when `answering`, else they are held.
    void pump(int ms) {
        const std::uint64_t until = clock_ms() + static_cast<std::uint64_t>(ms);
        for (std::uint64_t now = clock_ms(); now < until; now = clock_ms())
            if (!read_once(static_cast<int>(until - now))) break;
    }
    // Pumps until the program has written `part` (at most 5 s).
    bool pump_until_seen(std::string_view part) {
        const std::uint64_t until = clock_ms() + 5000;
        while (seen.find(part) == std::string::npos)
            if (clock_ms() >= until || !read_once(static_cast<int>(until - clock_ms()))) return false;
        return true;
    }
    void send(std::string_view bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // The answers held so far go back now.
    void release() {
        send(held);
        held.clear();
    }
    // Pumps until the program ends; returns what it reported.
    std::string finish() {
        std::string out;
        for (const std::uint64_t until = clock_ms() + 10000; clock_ms() < until;) {
            read_once(50);
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
        }
        // What it wrote last, after the read before its end (the terminal given back).
        for (pollfd p{master_, POLLIN, 0}; ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && read_once(0);) {
        }
        char buf[512];
        for (ssize_t n; (n = ::read(report_, buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<std::size_t>(n));
        ::close(report_);
        return out;
    }
    // The 16-colour index of a cell's background; -1 when it is not one of them.
    int background_index(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, {row, col}, &c);
        return VTERM_COLOR_IS_INDEXED(&c.bg) ? c.bg.indexed.idx : -1;
    }
    char32_t glyph(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, {row, col}, &c);
        return c.chars[0];
    }

    int status = -1; // the program's wait status, once finish has seen it end
    bool answering = true;
    bool until_fence = false; // answering stops right after the answer to the first device-attributes query
    std::string seen;         // every byte the program wrote to its terminal
    std::string held;         // answers not sent back yet

private:
    bool read_once(int timeout_ms) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, timeout_ms) <= 0) return true;
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return false; // the program closed its terminal
        seen.append(buf, static_cast<std::size_t>(n));
        vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
        if (answering && until_fence) {
            // Answers up to the start-up fence's go back; from there on they are held.
            const auto fence = answers_.find("c");
            if (fence != std::string::npos) {
                send(std::string_view(answers_).substr(0, fence + 1));
                answers_.erase(0, fence + 1);
                answering = until_fence = false;
            }
        }
        if (answering)
            send(answers_);
        else
            held += answers_;
        answers_.clear();
        return true;
    }

    VTerm* vt_;
    VTermScreen* screen_;
    std::string answers_;
    int master_ = -1;
    int report_ = -1;
    pid_t pid_ = -1;
};

// Reports the next `n` keys (or "none" when wait_ms pass without one).
void report_keys(TerminalPlatform& platform, std::FILE* out, int n, int wait_ms = 700) {
    for (int i = 0; i < n; ++i) {
        if (const auto key = platform.next_key(wait_ms))
            std::fprintf(out, "%d %d\n", key->ascii, key->scan);
        else
            std::fprintf(out, "none\n");
    }
}

const std::vector<std::pair<const char*, const char*>> kXterm = {{"TERM", "xterm-256color"},
                                                                 {"COLORTERM", "truecolor"}};
constexpr std::string_view kFence = "\x1b[c";

} // namespace

TEST(TerminalExchange, StartUpWaitsForTheFenceAndKeepsKeysTypedAmongLateAnswers) {
    PtyTerminal term;
    term.spawn(kXterm, [](TerminalPlatform& p, std::FILE* out) { report_keys(p, out, 4); });
    term.answering = false;
    ASSERT_TRUE(term.pump_until_seen(kFence));
    const std::string queries = term.seen;
    EXPECT_LT(queries.find("\x1b[?1000l"), queries.find("\x1b[6n")) << "mouse reporting off before the questions";
    for (std::string_view mode :
         {"\x1b[?9l", "\x1b[?1002l", "\x1b[?1003l", "\x1b[?1005l", "\x1b[?1006l", "\x1b[?1015l"})
        EXPECT_NE(queries.find(mode), std::string::npos) << mode.substr(1);
    term.send("ab");
    term.pump(400); // longer than a wait for a cursor answer alone would be
    EXPECT_NE(term.held.find("R"), std::string::npos) << "the emulator answered the cursor query";
    term.release(); // a cursor report at row 1 column 1, the mode report and the fence
    term.send("c");
    term.answering = true;
    EXPECT_EQ(term.finish(), "97 0\n98 0\n99 0\nnone\n");
}

TEST(TerminalExchange, AnswersAfterTheWaitAreNoKeysEvenSplit) {
    PtyTerminal term;
    term.spawn(kXterm, [](TerminalPlatform& p, std::FILE* out) {
        // Nothing answered in time: frames are not paced, each one is drawn.
        Machine m;
        for (int i = 0; i < 5; ++i) {
            m.set_byte(0, static_cast<std::uint8_t>('A' + i));
            p.present(m);
        }
        report_keys(p, out, 2, 1500);
    });
    term.answering = false;
    ASSERT_TRUE(term.pump_until_seen(kFence));
    ASSERT_TRUE(term.pump_until_seen("\x1b[?7l")) << "the program starts without any answer";
    term.pump(200);
    EXPECT_EQ(term.glyph(0, 0), U'E');
    // The cursor report at row 1, column 2 reads like Shift-F3; it comes split and after the wait.
    term.send("\x1b[1;");
    term.pump(100);
    term.send("2R\x1b[?1;2c\x1b]4;1;rgb:cd/00/00\x07x");
    term.held.clear();
    term.answering = true;
    EXPECT_EQ(term.finish(), "120 0\nnone\n");
}

TEST(TerminalExchange, OneFrameInFlightAndTheAnswerDrawsTheLatest) {
    PtyTerminal term;
    term.spawn(kXterm, [](TerminalPlatform& p, std::FILE* out) {
        Machine m;
        for (int i = 0; i < 10; ++i) {
            m.set_byte(0, static_cast<std::uint8_t>('A' + i));
            p.present(m);
        }
        report_keys(p, out, 1, 3000);
    });
    term.until_fence = true; // the frames' answers are held back
    ASSERT_TRUE(term.pump_until_seen("\x1b[?7l"));
    term.pump(500);
    const std::string frames = term.seen.substr(term.seen.find("\x1b[?7l"));
    EXPECT_EQ(count(frames, kFence), 1u) << "one frame sent, the rest held";
    EXPECT_EQ(term.glyph(0, 0), U'A');
    term.release();
    term.answering = true;
    term.pump(300);
    EXPECT_EQ(term.glyph(0, 0), U'J') << "an answer draws the latest picture";
    EXPECT_EQ(count(term.seen.substr(term.seen.find("\x1b[?7l")), kFence), 2u);
    term.send("q");
    EXPECT_EQ(term.finish(), "113 0\n");
}

TEST(TerminalExchange, FramesWhoseAnswersNeverComeAreDrawnAfterTheirWait) {
    PtyTerminal term;
    term.spawn(kXterm, [](TerminalPlatform& p, std::FILE* out) {
        Machine m;
        for (int i = 0; i < 4; ++i) {
            m.set_byte(0, static_cast<std::uint8_t>('A' + i));
            p.present(m);
        }
        report_keys(p, out, 1, 3000); // longer than the frames' answers are waited for
    });
    term.until_fence = true;
    ASSERT_TRUE(term.pump_until_seen("\x1b[?7l"));
    term.pump(300);
    EXPECT_EQ(term.glyph(0, 0), U'A');
    term.pump(2200);
    EXPECT_EQ(term.glyph(0, 0), U'D') << "drawn once the frames in flight counted as lost";
    term.held.clear();
    term.answering = true;
    term.send("\x1b[?1;2c"); // the last frame's answer, so the end does not wait for it
    EXPECT_EQ(term.finish(), "none\n");
}

// The line the shell reads once the program has handed the terminal back.
std::string shell_line() {
    const int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY);
    char buf[256];
    const ssize_t n = ::read(tty, buf, sizeof buf);
    ::close(tty);
    return {buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0))};
}

// Hands the terminal back, then a line typed at the shell: what the shell reads is reported.
void end_at_the_shell(PtyTerminal& term) {
    ASSERT_TRUE(term.pump_until_seen("\x1b[?7h")) << "the terminal handed back";
    term.send("shell\n");
}

TEST(TerminalExchange, ArtGoneBeforeTheEndIsStillDrawnAndTheAnswersAreTaken) {
    // As a display ended by a key: the end presents the art while a frame is unanswered, so that picture
    // waits; the art is freed as the end unwinds, before the terminal is handed back.
    PtyTerminal term;
    term.spawn(kXterm, [](TerminalPlatform& p, std::FILE* out) {
        try {
            Console console(p);
            ArtCanvas canvas(80, 25);
            ArtWindow window{&canvas};
            struct Shown {
                Console& console;
                ~Shown() { console.show_art(nullptr); }
            } shown{console};
            console.show_art(&window);
            canvas.at(1, 1).ch = U'A';
            console.delay_ms(1);
            canvas.at(1, 1).ch = U'B';
            console.end_program(0);
        } catch (const ProgramExit& exit) {
            p.restore();
            std::fprintf(out, "exit %d, the shell reads %s", exit.code, shell_line().c_str());
        }
    });
    term.until_fence = true; // the frames' answers are held back
    ASSERT_TRUE(term.pump_until_seen("\x1b[?7l"));
    for (int i = 0; i < 20 && term.glyph(0, 0) != U'B'; ++i)
        term.pump(50);
    EXPECT_EQ(term.glyph(0, 0), U'B') << "the last picture drawn at the end";
    term.release();
    term.answering = true;
    end_at_the_shell(term);
    EXPECT_EQ(term.finish(), "exit 0, the shell reads shell\n")
        << "the answers taken before the shell gets the terminal";
    EXPECT_EQ(term.status, 0);
}

TEST(TerminalExchange, ATerminalThatAnswersLateIsDrawnAtOnceAndItsAnswersApplyWhenTheyCome) {
    PtyTerminal term;
    // The entry claims REP; COLORTERM is not set, so 24-bit colour is asked about.
    term.spawn({{"TERM", "xterm-256color"}, {"COLORTERM", ""}, {"VOK_COLORS", ""}},
               [](TerminalPlatform& p, std::FILE* out) {
                   Machine m;
                   for (int col = 0; col < 80; ++col) {
                       m.set_byte(2 * col, 'x');
                       m.set_byte(2 * col + 1, 0x1E);
                   }
                   p.present(m);
                   report_keys(p, out, 1, 5000);
               });
    term.answering = false;
    ASSERT_TRUE(term.pump_until_seen(kFence));
    const std::uint64_t asked = clock_ms();
    ASSERT_TRUE(term.pump_until_seen("\x1b[48;5;")) << "drawn without any answer, in 256 colours";
    term.pump(static_cast<int>(1000 - std::min<std::uint64_t>(1000, clock_ms() - asked)));
    // A second after the questions: the shell's cursor, the repeat probe, the rendition probe, the fence.
    term.held.clear();
    const std::size_t before = term.seen.size();
    term.send("\x1b[5;1R\x1b[5;4R\x1bP1$r0;38:2::1:2:3m\x1b\\\x1b[?62c");
    ASSERT_TRUE(term.pump_until_seen("\x1b[48;2;")) << "drawn again in 24-bit colour";
    term.pump(100);
    const std::string again = term.seen.substr(before);
    EXPECT_TRUE(std::regex_search(again, std::regex("x\x1b\\[[0-9]+b"))) << "runs of x as repeats";
    EXPECT_NE(again.find(kFence), std::string::npos) << "frames paced from then on";
    term.release();
    term.answering = true;
    term.send("q");
    EXPECT_EQ(term.finish(), "113 0\n") << "no answer became a key";
}

TEST(TerminalExchange, AnEndBeforeTheLateAnswersTakesThemBeforeTheShellGetsTheTerminal) {
    PtyTerminal term;
    term.spawn(kXterm, [](TerminalPlatform& p, std::FILE* out) {
        Machine m;
        m.set_byte(0, 'A');
        p.present(m);
        p.restore();
        std::fprintf(out, "the shell reads %s", shell_line().c_str());
    });
    term.answering = false;
    ASSERT_TRUE(term.pump_until_seen(kFence));
    const std::uint64_t asked = clock_ms();
    ASSERT_TRUE(term.pump_until_seen("A"));
    term.pump(static_cast<int>(600 - std::min<std::uint64_t>(600, clock_ms() - asked)));
    term.release();
    term.answering = true;
    end_at_the_shell(term);
    EXPECT_EQ(term.finish(), "the shell reads shell\n");
    EXPECT_EQ(term.status, 0);
}

// xterm's default palette, answered as xterm answers OSC 4.
constexpr const char* kXtermPalette[16] = {"0000/0000/0000", "cdcd/0000/0000", "0000/cdcd/0000", "cdcd/cdcd/0000",
                                           "0000/0000/eeee", "cdcd/0000/cdcd", "0000/cdcd/cdcd", "e5e5/e5e5/e5e5",
                                           "7f7f/7f7f/7f7f", "ffff/0000/0000", "0000/ffff/0000", "ffff/ffff/0000",
                                           "5c5c/5c5c/ffff", "ffff/0000/ffff", "0000/ffff/ffff", "ffff/ffff/ffff"};

// What a light grey background (VGA 170,170,170) comes out as on a terminal
// that answers for its palette (xterm's, whose 7 is 229) or does not.
struct PaletteOutcome {
    bool asked = false;
    int background = -1;   // the cell's colour index at the end, as the emulator holds it
    bool set_vga = false;  // entry 7 was set to the VGA light grey
    bool by_index = false; // and the cell drawn in it
    bool restored = false; // and set back to the answered colour at the end, after the last frame
};

PaletteOutcome light_grey_shown(bool answer_palette, const char* term, const char* colours) {
    PtyTerminal term_side;
    term_side.spawn({{"TERM", term}, {"VOK_COLORS", colours}}, [](TerminalPlatform& p, std::FILE* out) {
        Machine m;
        m.set_byte(0, 'X');
        m.set_byte(1, 0x70);
        p.present(m);
        report_keys(p, out, 1);
    });
    term_side.answering = false;
    EXPECT_TRUE(term_side.pump_until_seen(kFence));
    PaletteOutcome outcome;
    outcome.asked = term_side.seen.find("\x1b]4;15;?\x07") != std::string::npos;
    if (answer_palette)
        for (int i = 0; i < 16; ++i)
            term_side.send("\x1b]4;" + std::to_string(i) + ";rgb:" + kXtermPalette[i] + "\x1b\\");
    term_side.release();
    term_side.answering = true;
    EXPECT_EQ(term_side.finish(), "none\n") << "the palette answers are no keys";
    outcome.background = term_side.background_index(0, 0);
    const std::string& seen = term_side.seen;
    const auto set = seen.find(";7;rgb:aa/aa/aa;");
    const auto restore = seen.rfind(";7;rgb:e5/e5/e5;");
    outcome.set_vga = set != std::string::npos;
    outcome.restored = restore != std::string::npos && restore > set && seen.find("X", set) < restore;
    outcome.by_index = set != std::string::npos && seen.find("47mX", set) < restore;
    return outcome;
}

TEST(TerminalExchange, ATerminalThatAnswersForItsPaletteIsDrawnThroughItAndGetsItBack) {
    struct Case {
        const char* name;
        bool answer;
        const char* term;
        const char* colours;
        bool asked;
        int background;
        bool through_palette;
    };
    const Case cases[] = {
        // The last picture is drawn again in its colours before the end: from the cube at 256 colours.
        {"256 colours, answered: index 7 set to the VGA grey", true, "xterm-256color", "256", true, 248, true},
        {"24-bit, answered", true, "xterm-256color", "24bit", true, -1, true},
        {"16 colours, answered: no match against xterm's palette needed", true, "xterm", "16", true, 7, true},
        {"256 colours, no answer: the grey from the cube, no entry set", false, "xterm-256color", "256", true, 248,
         false},
        {"the linux console is not asked: its palette is the VGA one", false, "linux", "16", false, 7, false},
    };
    for (const Case& c : cases) {
        const PaletteOutcome got = light_grey_shown(c.answer, c.term, c.colours);
        EXPECT_EQ(got.asked, c.asked) << c.name;
        EXPECT_EQ(got.background, c.background) << c.name;
        EXPECT_EQ(got.set_vga, c.through_palette) << c.name;
        EXPECT_EQ(got.by_index, c.through_palette) << c.name;
        EXPECT_EQ(got.restored, c.through_palette) << c.name;
    }
}

TEST(TerminalExchange, TheProbesDecideRepeatsAndTwentyFourBitColour) {
    struct Case {
        const char* name;
        std::string answers; // to the shell's cursor, the repeat probe, the rendition probe, the fence
        bool repeats, direct;
    };
    const Case cases[] = {
        {"repeats and keeps 24-bit colour", "\x1b[5;1R\x1b[5;4R\x1bP1$r0;38:2::1:2:3m\x1b\\\x1b[?62c", true, true},
        {"neither (as mosh)", "\x1b[5;1R\x1b[5;2R\x1bP1$r0;38;5;16m\x1b\\\x1b[?62c", false, false},
        {"no rendition answer", "\x1b[5;1R\x1b[5;4R\x1b[?62c", true, false},
    };
    for (const Case& c : cases) {
        PtyTerminal term;
        // The entry claims REP; COLORTERM is not set.
        term.spawn({{"TERM", "xterm-256color"}, {"COLORTERM", ""}, {"VOK_COLORS", ""}},
                   [](TerminalPlatform& p, std::FILE* out) {
                       Machine m;
                       for (int col = 0; col < 80; ++col) {
                           m.set_byte(2 * col, 'x');
                           m.set_byte(2 * col + 1, 0x1E);
                       }
                       p.present(m);
                       report_keys(p, out, 1);
                   });
        term.answering = false;
        ASSERT_TRUE(term.pump_until_seen(kFence)) << c.name;
        EXPECT_NE(term.seen.find("\x1b[2b\x1b[6n"), std::string::npos) << c.name << ": the repeat probed";
        EXPECT_NE(term.seen.find("\x1bP$qm"), std::string::npos) << c.name << ": the rendition asked for";
        term.held.clear();
        term.send(c.answers);
        ASSERT_TRUE(term.pump_until_seen("\x1b[?7l")) << c.name;
        term.pump(300);
        const std::string frame = term.seen.substr(term.seen.find("\x1b[?7l"));
        EXPECT_EQ(std::regex_search(frame, std::regex("x\x1b\\[[0-9]+b")), c.repeats)
            << c.name << ": a run of x as a repeat";
        EXPECT_EQ(frame.find("\x1b[48;2;") != std::string::npos, c.direct) << c.name << ": 24-bit colour";
        EXPECT_EQ(frame.find("\x1b[48;5;") != std::string::npos, !c.direct) << c.name << ": 256 colours";
        term.answering = true;
        term.send("\x1b[?62c"); // the frame's answer
        EXPECT_EQ(term.finish(), "none\n") << c.name;
    }
}

TEST(TerminalExchange, ATerminalWithoutColoursIsRefused) {
    PtyTerminal term;
    term.spawn({{"TERM", "vt100"}, {"COLORTERM", "truecolor"}}, [](TerminalPlatform&, std::FILE*) {});
    EXPECT_EQ(term.finish(), "refused: TERM=vt100 shows no colours, and this program needs them; VOK_COLORS=16, 256 or "
                             "24bit overrides this.\n");
    EXPECT_TRUE(term.seen.empty()) << "nothing written to a refused terminal";
}

namespace {

// The graphics commands (ESC _ G ... ESC \) among what the program wrote.
std::vector<std::string> kitty_commands(std::string_view bytes) {
    std::vector<std::string> out;
    for (auto at = bytes.find("\x1b_G"); at != std::string_view::npos; at = bytes.find("\x1b_G", at + 1)) {
        const auto end = bytes.find("\x1b\\", at);
        out.emplace_back(bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end + 2 - at));
    }
    return out;
}

} // namespace

TEST(TerminalExchange, PicturesGoOutOnlyAfterAPositiveProbeAndWellFormed) {
    // The terminal answers as libvterm does (no graphics), or as a kitty
    // terminal (the query's OK), or as a sixel terminal (attribute 4, a cell of 10x20 pixels).
    enum class Answer { none, kitty, sixel };
    for (const Answer answer : {Answer::none, Answer::kitty, Answer::sixel}) {
        SCOPED_TRACE(static_cast<int>(answer));
        PtyTerminal term;
        term.spawn(kXterm, [](TerminalPlatform& p, std::FILE* out) {
            Machine m;
            ArtCanvas canvas(80, 25);
            canvas.row(1)[0] = ArtCell{U'A', 0x1F};
            ArtWindow window{&canvas};
            std::fprintf(out, "%s\n", p.shows_pictures() ? "pictures" : "text");
            p.present(Frame(m, &window, true));
            report_keys(p, out, 1, 3000);
            p.present(Frame(m, &window, false)); // back to the text: the picture goes
            report_keys(p, out, 1, 3000);
            p.present(Frame(m, &window, true)); // and on at the end: it goes with the terminal given back
        });
        term.answering = false;
        ASSERT_TRUE(term.pump_until_seen(kFence));
        const std::string queries = term.seen;
        EXPECT_NE(queries.find("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"), std::string::npos);
        EXPECT_LT(queries.find("\x1b[16t"), queries.rfind(kFence)) << "the cell size asked before the fence";
        if (answer == Answer::kitty) term.send("\x1b_Gi=31;OK\x1b\\");
        if (answer == Answer::sixel) {
            term.send("\x1b[6;20;10t");
            term.held = std::regex_replace(term.held, std::regex("\x1b\\[\\?[0-9;]*c"), "\x1b[?62;4;22c");
        }
        term.release();
        term.answering = true;
        ASSERT_TRUE(term.pump_until_seen("\x1b[?7l"));
        term.pump(300);
        const std::size_t started = term.seen.find("\x1b[?7l");
        const std::string first = term.seen.substr(started);
        term.send("a");
        term.pump(300);
        const std::string second = term.seen.substr(started + first.size());
        term.send("b");
        const std::string report = term.finish();
        const std::string last = term.seen.substr(started + first.size() + second.size());
        const std::string after = term.seen.substr(started);

        if (answer == Answer::none) {
            EXPECT_EQ(report, "text\n97 0\n98 0\n");
            EXPECT_TRUE(kitty_commands(after).empty());
            EXPECT_EQ(after.find("\x1bP"), std::string::npos) << "no sixel";
            continue;
        }
        EXPECT_EQ(report, "pictures\n97 0\n98 0\n");
        if (answer == Answer::kitty) {
            const auto shown = kitty_commands(first);
            ASSERT_FALSE(shown.empty());
            EXPECT_TRUE(shown[0].starts_with("\x1b_Ga=T,q=2,C=1,i=1,f=100,")) << shown[0];
            EXPECT_NE(shown[0].find(",c=80,r=25,"), std::string::npos) << "placed over the window's cells";
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const std::string& c = shown[i];
                ASSERT_TRUE(c.ends_with("\x1b\\"));
                const auto payload = c.find(';');
                ASSERT_NE(payload, std::string::npos);
                EXPECT_EQ(c.substr(payload - 3, 4), i + 1 < shown.size() ? "m=1;" : "m=0;");
                const std::string data = c.substr(payload + 1, c.size() - payload - 3);
                EXPECT_LE(data.size(), 4096u);
                EXPECT_EQ(data.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                          std::string::npos);
            }
            EXPECT_LT(first.find("\x1b"
                                 "7\x1b[H\x1b_G"),
                      first.find("\x1b_G"))
                << "from the top left, cursor kept";
            EXPECT_EQ(kitty_commands(second), std::vector<std::string>{"\x1b_Ga=d,d=I,q=2,i=1\x1b\\"});
            const auto at_end = kitty_commands(last);
            ASSERT_FALSE(at_end.empty());
            EXPECT_EQ(at_end.back(), "\x1b_Ga=d,d=I,q=2,i=1\x1b\\") << "removed before the shell";
        } else {
            EXPECT_TRUE(kitty_commands(after).empty());
            const auto dcs = first.find("\x1b[?80h\x1bP");
            ASSERT_NE(dcs, std::string::npos) << "sixel in display mode, from the top left";
            const auto q = first.find('q', dcs);
            const auto st = first.find("\x1b\\", dcs);
            ASSERT_LT(q, st);
            EXPECT_EQ(first.substr(q, 13), "q\"1;1;800;500") << "80x25 cells of 10x20 pixels";
            EXPECT_EQ(first.substr(st, 8), "\x1b\\\x1b[?80l");
            EXPECT_EQ(first.substr(st + 8, 2), "\x1b"
                                               "8");
            EXPECT_EQ(first.find_first_not_of(
                          "?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~!#$-;0123456789", q + 13),
                      st);
            EXPECT_EQ(second.find("\x1bP"), std::string::npos);
            EXPECT_NE(second.find("\x1b[H\x1b[2J"), std::string::npos) << "the text drawn over the picture";
            EXPECT_NE(last.rfind("\x1b[H\x1b[2J"), std::string::npos);
            EXPECT_GT(last.rfind("\x1b[H\x1b[2J"), last.rfind("\x1bP")) << "the text drawn over the picture at the end";
        }
    }
}
