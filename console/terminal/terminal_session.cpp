// Handlers only use async-signal-safe calls (write, tcsetattr, tcgetpgrp,
// unlink, raise). The terminal is touched from a handler only while it is the
// program's: the job in the foreground and not given back by a stop, since a
// write or a change of settings from the background stops the process again.
#include "terminal/terminal_session.h"

#include "files/ending_cleanups.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace vok {
namespace {

int g_tty = -1;
int g_wake[2] = {-1, -1};
termios g_saved{};
termios g_raw{};
volatile std::sig_atomic_t g_active = 0;     // raw mode was set and the terminal is not handed back for good
volatile std::sig_atomic_t g_given_back = 0; // a stop gave the terminal to the shell; the loop takes it back
volatile std::sig_atomic_t g_break = 0;
volatile std::sig_atomic_t g_winch = 0;
volatile std::sig_atomic_t g_resumed = 0;
volatile std::sig_atomic_t g_stop_asked = 0; // a SIGTSTP from outside, for the main loop to carry out
volatile std::sig_atomic_t g_stop_now = 0;   // the main loop stops: the SIGTSTP it raises stops at once
// What hands the terminal back, kept current after every frame for the handlers:
// the palette entries the program set (16 of them at most) and the modes.
char g_release[512];
volatile std::sig_atomic_t g_release_length = 0;
// What a signal that ends or stops the program writes instead: the prompt then
// comes below the picture, since the program did not place the cursor for it.
char g_release_below[512];
volatile std::sig_atomic_t g_release_below_length = 0;

// The time spent suspended (from Ctrl-Z until fg), which the program's own
// clock leaves out: a paced display or a beep goes on where it stopped instead
// of catching up. Lock-free, so the stop handler may add to it.
std::atomic<std::uint64_t> g_suspended_ms{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

// Every signal whose default action ends the process, except SIGKILL (which
// cannot be caught), SIGINT (Ctrl-Break while the program has the terminal)
// and the profiling timers (a profiler owns them).
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,
                                  SIGABRT, SIGTRAP, SIGSYS,  SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2};

void wake() {
    const int saved = errno;
    const char b = 0;
    [[maybe_unused]] const ssize_t n = ::write(g_wake[1], &b, 1);
    errno = saved;
}

bool in_foreground() {
    const pid_t group = ::tcgetpgrp(g_tty);
    return group >= 0 && group == ::getpgrp();
}

bool owns_terminal() { return g_active && !g_given_back && in_foreground(); }

void give_back(bool below) {
    if (below)
        write_all(g_tty, {g_release_below, static_cast<std::size_t>(g_release_below_length)});
    else
        write_all(g_tty, {g_release, static_cast<std::size_t>(g_release_length)});
    ::tcsetattr(g_tty, TCSADRAIN, &g_saved);
}

void unblock(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void install(int sig, void (*handler)(int), int flags = 0) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// A SIGINT from outside is a Ctrl-Break while the program has the terminal;
// to a job the shell has the terminal of (stopped or in the background) it is
// the end, as for any other program.
void on_break(int sig) {
    if (!owns_terminal()) TerminalSession::end_now(sig);
    g_break = 1;
    wake();
}

void on_winch(int) {
    g_winch = 1;
    wake();
}

void on_cont(int) {
    g_resumed = 1;
    wake();
}

void on_ending(int sig) { TerminalSession::end_now(sig); }

// A stop from outside while the terminal is ours is the main loop's to carry
// out, as Ctrl-Z is: the answers to the frames in flight must come in first,
// or they reach the shell as typed text.
void on_stop(int) {
    const int saved = errno;
    if (!g_stop_now && owns_terminal()) {
        g_stop_asked = 1;
        wake();
        errno = saved;
        return;
    }
    if (owns_terminal()) give_back(true);
    g_given_back = 1;
    std::signal(SIGTSTP, SIG_DFL);
    unblock(SIGTSTP);
    const std::uint64_t stopped_at = monotonic_ms();
    ::raise(SIGTSTP);
    g_suspended_ms.fetch_add(monotonic_ms() - stopped_at);
    // Running again, in the foreground or not: the main loop takes the terminal back when it is ours.
    install(SIGTSTP, on_stop);
    g_resumed = 1;
    wake();
    errno = saved;
}

sigset_t terminal_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGWINCH, SIGCONT, SIGTSTP, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU})
        sigaddset(&set, sig);
    return set;
}

// The ending handlers run on a stack of their own, so a program that ran out of
// stack still gets its terminal back.
alignas(16) char g_signal_stack[64 * 1024];

void use_signal_stack() {
    stack_t ss{};
    ss.ss_sp = g_signal_stack;
    ss.ss_size = sizeof g_signal_stack;
    sigaltstack(&ss, nullptr);
}

// Waits, the clock standing still, until the job is in the foreground: a fg
// continues it with a SIGCONT, which wakes the wait, though the shell may hand
// the terminal over only after it, so the wait looks again now and then; an
// ending signal ends it here; a terminal that goes away shows as a hang-up.
void wait_for_foreground() {
    constexpr int kLookAgainMs = 50;
    const std::uint64_t from = monotonic_ms();
    for (;;) {
        const pid_t group = ::tcgetpgrp(g_tty);
        if (group < 0) TerminalSession::end_now(SIGHUP);
        if (group == ::getpgrp()) break;
        pollfd fds[2] = {{g_tty, 0, 0}, {g_wake[0], POLLIN, 0}};
        const int ready = ::poll(fds, g_wake[0] >= 0 ? 2 : 1, kLookAgainMs);
        if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) TerminalSession::end_now(SIGHUP);
        TerminalSession::drain_wake();
    }
    g_suspended_ms.fetch_add(monotonic_ms() - from);
}

} // namespace

void write_all(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::uint64_t monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

HoldTerminalSignals::HoldTerminalSignals() : SignalHold(terminal_signals()) {}

void TerminalSession::start(int tty) {
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    g_tty = tty;
    ::tcgetattr(tty, &g_saved);
    g_raw = g_saved;
    g_raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    g_raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    g_raw.c_cflag = (g_raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    g_raw.c_cc[VMIN] = 0;
    g_raw.c_cc[VTIME] = 0;
    {
        HoldTerminalSignals hold;
        ::tcsetattr(tty, TCSADRAIN, &g_raw);
        g_active = 1;
        g_given_back = 0;
    }
    started_ = true;
    install(SIGINT, on_break);
    install(SIGWINCH, on_winch);
    install(SIGCONT, on_cont);
    // Started with job control: SIGTSTP not ignored (a shell without job control may ignore it for its
    // programs), and a process group of our own, not the session leader's, so that a shell is there to
    // resume us (the kernel discards a stop in a group nobody outside could continue).
    struct sigaction stop {};
    sigaction(SIGTSTP, nullptr, &stop);
    job_control_ = stop.sa_handler != SIG_IGN && ::getpgrp() != ::getsid(0);
    if (job_control_) install(SIGTSTP, on_stop);
    use_signal_stack();
    for (int sig : kEndingSignals)
        install(sig, on_ending, SA_ONSTACK);
    // A closed reader of standard output must show as a write error, not end the process unrestored.
    std::signal(SIGPIPE, SIG_IGN);
    // Likewise a file grown past the size limit: the write fails (a disk write error), the process goes on.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TerminalSession::set_release(std::string_view release, std::string_view release_below) {
    HoldTerminalSignals hold;
    const std::size_t n = std::min(release.size(), sizeof g_release);
    std::memcpy(g_release, release.data(), n);
    g_release_length = static_cast<std::sig_atomic_t>(n);
    const std::size_t m = std::min(release_below.size(), sizeof g_release_below);
    std::memcpy(g_release_below, release_below.data(), m);
    g_release_below_length = static_cast<std::sig_atomic_t>(m);
}

void TerminalSession::stop(bool prompt_below) {
    if (!started_) return;
    {
        HoldTerminalSignals hold;
        if (owns_terminal()) give_back(prompt_below);
        g_active = 0;
    }
    for (int sig : {SIGINT, SIGWINCH, SIGCONT, SIGPIPE, SIGXFSZ})
        std::signal(sig, SIG_DFL);
    if (job_control_) std::signal(SIGTSTP, SIG_DFL);
    for (int sig : kEndingSignals)
        std::signal(sig, SIG_DFL);
    started_ = false;
    for (int& fd : g_wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    g_tty = -1;
}

int TerminalSession::wake_fd() { return g_wake[0]; }

void TerminalSession::drain_wake() {
    char drain[64];
    while (g_wake[0] >= 0 && ::read(g_wake[0], drain, sizeof drain) > 0) {
    }
}

TerminalSession::Signals TerminalSession::take_signals() {
    Signals out;
    if (g_break) {
        g_break = 0;
        out.ctrl_break = true;
    }
    if (g_resumed) {
        g_resumed = 0;
        out.resumed = true;
    }
    if (g_winch) {
        g_winch = 0;
        out.resized = true;
    }
    if (g_stop_asked) {
        g_stop_asked = 0;
        out.stop = true;
    }
    return out;
}

bool TerminalSession::take_back() {
    if (!g_active) return false;
    const bool was_given_back = g_given_back;
    if (was_given_back) wait_for_foreground();
    {
        HoldTerminalSignals hold;
        ::tcsetattr(g_tty, TCSADRAIN, &g_raw);
        g_given_back = 0;
    }
    // The SIGCONT of the fg that ended the wait is this same resume.
    g_resumed = 0;
    return was_given_back;
}

void TerminalSession::suspend() {
    g_stop_now = 1;
    ::raise(SIGTSTP);
    g_stop_now = 0;
}

std::uint64_t TerminalSession::suspended_ms() { return g_suspended_ms.load(); }

void TerminalSession::end_now(int sig) noexcept {
    run_ending_cleanups();
    if (owns_terminal()) give_back(true);
    g_active = 0;
    std::signal(sig, SIG_DFL);
    unblock(sig);
    ::raise(sig);
    std::_Exit(128 + sig);
}

} // namespace vok
