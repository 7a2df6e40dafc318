// The terminal's settings, signal handlers and the bytes that restore the
// terminal live in file-level state here, because signal handlers must reach
// them; handlers only use async-signal-safe calls (write, tcsetattr, unlink, raise).
#include "terminal/terminal_platform.h"
#include "signal_hold.h"

#include "bios_keys.h"
#include "files/file_replacement.h"
#include "terminal/terminal_capabilities.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace vok {
namespace {

int g_tty = -1;
int g_wake[2] = {-1, -1};
termios g_saved{};
termios g_raw{};
volatile std::sig_atomic_t g_active = 0;
volatile std::sig_atomic_t g_break = 0;
volatile std::sig_atomic_t g_winch = 0;
volatile std::sig_atomic_t g_resumed = 0;
// What hands the terminal back, kept current after every frame for the handlers.
char g_release[128];
volatile std::sig_atomic_t g_release_length = 0;
// What a signal that ends or stops the program writes instead: the prompt then
// comes below the picture, since the program did not place the cursor for it.
char g_release_below[128];
volatile std::sig_atomic_t g_release_below_length = 0;

// The time spent suspended (from Ctrl-Z until fg), which the program's own
// clock leaves out: a paced display or a beep goes on where it stopped instead
// of catching up. Lock-free, so the stop handler may add to it.
std::atomic<std::uint64_t> g_suspended_ms{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

std::uint64_t monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

// Every signal whose default action ends the process, except SIGKILL (which
// cannot be caught) and the profiling timers (a profiler owns them).
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,
                                  SIGABRT, SIGTRAP, SIGSYS,  SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2};

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void wake() {
    const int saved = errno;
    const char b = 0;
    [[maybe_unused]] const ssize_t n = ::write(g_wake[1], &b, 1);
    errno = saved;
}

void give_back_terminal(bool below = false) {
    if (!g_active) return;
    if (below)
        write_all(g_tty, g_release_below, static_cast<std::size_t>(g_release_below_length));
    else
        write_all(g_tty, g_release, static_cast<std::size_t>(g_release_length));
    ::tcsetattr(g_tty, TCSADRAIN, &g_saved);
}

void on_break(int) {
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

void on_ending(int sig) {
    remove_unfinished_files();
    give_back_terminal(true);
    g_active = 0;
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

void on_stop(int) {
    const int saved = errno;
    give_back_terminal(true);
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    const std::uint64_t stopped_at = monotonic_ms();
    ::raise(SIGTSTP);
    g_suspended_ms.fetch_add(monotonic_ms() - stopped_at);
    // Running again: back to raw mode; the main loop repaints everything.
    struct sigaction sa {};
    sa.sa_handler = on_stop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTSTP, &sa, nullptr);
    if (g_active) ::tcsetattr(g_tty, TCSADRAIN, &g_raw);
    g_resumed = 1;
    wake();
    errno = saved;
}

// The signals whose handlers touch the terminal are held off while a frame goes out.
sigset_t terminal_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGWINCH, SIGCONT, SIGTSTP, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU})
        sigaddset(&set, sig);
    return set;
}

struct HoldSignals : SignalHold {
    HoldSignals() : SignalHold(terminal_signals()) {}
};

void set_release(const Renderer& renderer) {
    HoldSignals hold;
    const std::string bytes = renderer.release();
    const std::size_t n = std::min(bytes.size(), sizeof g_release);
    std::memcpy(g_release, bytes.data(), n);
    g_release_length = static_cast<std::sig_atomic_t>(n);
    const std::string below = renderer.release_below();
    const std::size_t m = std::min(below.size(), sizeof g_release_below);
    std::memcpy(g_release_below, below.data(), m);
    g_release_below_length = static_cast<std::sig_atomic_t>(m);
}

void install(int sig, void (*handler)(int), int flags = 0) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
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

} // namespace

TerminalPlatform::TerminalPlatform(std::optional<SoundChoice> sound, std::optional<ColourDepth> colours)
    : colours_(environment_colour_depth(colours)), renderer_(colours_.depth.value_or(ColourDepth::basic16)),
      sound_(sound) {}

TerminalPlatform::~TerminalPlatform() { restore(); }

std::string TerminalPlatform::open() {
    if (!colours_.depth) return colours_.refusal;
    tty_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty_ < 0) return std::string("cannot open the terminal: ") + std::strerror(errno);
    read_size();
    if (too_small(size_))
        return "this program needs a terminal of at least " + std::to_string(kLeastTerminal.columns) + "x" +
               std::to_string(kLeastTerminal.rows) + "; this one is " + std::to_string(size_.columns) + "x" +
               std::to_string(size_.rows) + ".";
    // Standard output is the display when it is the controlling terminal, the only terminal that reports
    // our foreground group (fstat of /dev/tty describes /dev/tty itself, so device numbers cannot tell).
    stdout_is_display_ = ::isatty(1) && ::tcgetpgrp(1) >= 0;
    return {};
}

void TerminalPlatform::read_size() {
    winsize ws{};
    if (::ioctl(tty_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) size_ = {ws.ws_col, ws.ws_row};
}

void TerminalPlatform::start() {
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    g_tty = tty_;
    ::tcgetattr(tty_, &g_saved);
    g_raw = g_saved;
    g_raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    g_raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    g_raw.c_cflag = (g_raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    g_raw.c_cc[VMIN] = 0;
    g_raw.c_cc[VTIME] = 0;
    set_release(renderer_);
    {
        HoldSignals hold;
        ::tcsetattr(tty_, TCSADRAIN, &g_raw);
        g_active = 1;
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
    // The sound server is asked while the terminal answers its queries.
    speaker_ = std::make_unique<Speaker>(sound_);
    push_shell_lines();
}

void TerminalPlatform::push_shell_lines() {
    // Ask where the shell left the cursor (the lines down to it go into the
    // scrollback) and the rest, then wait for the fence. Keys typed ahead
    // arrive among the answers and are kept; answers that come after the wait
    // are still taken as answers.
    const char* term = std::getenv("TERM");
    const bool ask_palette = renderer_.depth() == ColourDepth::basic16 && !has_vga_palette(term != nullptr ? term : "");
    // Runs of one cell go out as a repeat only where the entry says the terminal has it.
    renderer_.set_repeat(colours_.repeat);
    decoder_.expect_cursor_report();
    write_tty(startup_queries(ask_palette));
    const std::uint64_t give_up = monotonic_ms() + kQuietTerminalMs;
    while (!answers_.fence_answered) {
        const std::uint64_t now = monotonic_ms();
        // A terminal that answers some queries but not the fence is not waited for long.
        const std::uint64_t limit = answers_.anything ? std::min(give_up, last_answer_ms_ + kAnswerGapMs) : give_up;
        if (now >= limit) break;
        wait_input(static_cast<int>(limit - now));
    }
    starting_ = false;
    // Without the fence's answer frames are not paced; a late one is owed and paid first.
    pacing_ = answers_.fence_answered;
    fence_owed_ = !answers_.fence_answered;
    renderer_.set_synchronized(answers_.synchronized_output);
    take_palette();
    const int cursor_row = answers_.cursor_known ? answers_.cursor_row : size_.rows;
    const int cursor_col = answers_.cursor_known ? answers_.cursor_col : 1;

    const int lines = std::clamp(cursor_col > 1 ? cursor_row : cursor_row - 1, 0, size_.rows);
    std::string out = "\x1b[" + std::to_string(size_.rows) + "H";
    out.append(static_cast<std::size_t>(lines), '\n');
    out += Renderer::acquire();
    write_tty(out);
}

void TerminalPlatform::restore(bool prompt_below) {
    speaker_.reset(); // the tone stops before the terminal is handed back
    if (started_) {
        // The last picture is shown whatever the frames in flight, and their
        // answers are taken before the shell gets the terminal.
        if (held_) draw(Machine(*held_));
        wait_for_answers();
        {
            HoldSignals hold;
            give_back_terminal(prompt_below);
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
    }
    if (tty_ >= 0) ::close(tty_);
    tty_ = g_tty = -1;
    last_machine_ = nullptr;
}

void TerminalPlatform::write_tty(std::string_view bytes) {
    if (bytes.empty() || tty_ < 0) return;
    HoldSignals hold;
    write_all(tty_, bytes.data(), bytes.size());
}

void TerminalPlatform::draw(const Machine& machine) {
    held_.reset();
    std::string frame = renderer_.frame(machine, size_);
    if (frame.empty()) return;
    if (pacing_) {
        // The terminal answers once it has taken in everything before the question.
        frame += kFrameQuestion;
        frames_sent_.push_back(monotonic_ms());
    }
    write_tty(frame);
    set_release(renderer_);
}

void TerminalPlatform::show(const Machine& machine) {
    last_machine_ = &machine;
    forget_lost_answers();
    // With a frame unanswered the terminal is behind: this picture waits for
    // an answer, and a later one replaces it.
    if (frames_sent_.size() >= kMaxFramesInFlight)
        held_ = machine;
    else
        draw(machine);
}

void TerminalPlatform::forget_lost_answers() {
    if (!frames_sent_.empty() && monotonic_ms() >= frames_sent_.front() + kFrameAnswerTimeoutMs) frames_sent_.clear();
}

void TerminalPlatform::catch_up() {
    if (repaint_due_ && last_machine_ != nullptr) {
        repaint_due_ = false;
        renderer_.invalidate();
        show(*last_machine_);
    }
    forget_lost_answers();
    if (held_ && frames_sent_.size() < kMaxFramesInFlight) draw(Machine(*held_));
}

int TerminalPlatform::until_catch_up(int timeout_ms) const {
    if (!held_ || frames_sent_.empty()) return timeout_ms;
    const std::uint64_t now = monotonic_ms();
    const std::uint64_t due = frames_sent_.front() + kFrameAnswerTimeoutMs;
    const int left = due > now ? static_cast<int>(due - now) : 0;
    return timeout_ms < 0 ? left : std::min(timeout_ms, left);
}

void TerminalPlatform::present(const Machine& machine) {
    handle_signals();
    show(machine);
}

void TerminalPlatform::handle_signals() {
    if (g_break) {
        g_break = 0;
        break_pending_ = true;
    }
    bool repaint = false;
    if (g_resumed) {
        g_resumed = 0;
        {
            HoldSignals hold;
            if (g_active) ::tcsetattr(tty_, TCSADRAIN, &g_raw);
        }
        write_tty(Renderer::acquire());
        read_size();
        frames_sent_.clear(); // their answers went to whoever had the terminal meanwhile
        repaint = true;
    }
    if (g_winch) {
        g_winch = 0;
        read_size();
        repaint = true;
    }
    if (repaint) {
        renderer_.invalidate();
        if (last_machine_ != nullptr) show(*last_machine_);
    }
}

void TerminalPlatform::read_input() {
    std::vector<InputEvent> events;
    for (;;) {
        std::uint8_t buf[1024];
        const ssize_t n = ::read(tty_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        decoder_.feed({buf, static_cast<std::size_t>(n)}, monotonic_ms(), events);
        if (n < static_cast<ssize_t>(sizeof buf)) break;
    }
    decoder_.timeout(monotonic_ms(), events);
    take_events(events);
}

void TerminalPlatform::take_events(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputEvent::Kind::key:
            // With job control Ctrl-Z suspends, as in every terminal program; without it, it is the DOS key.
            if (job_control_ && e.key == BiosKey{bios::kCtrlZ, 0})
                suspend();
            else
                keys_.push_back(e.key);
            break;
        case InputEvent::Kind::ctrl_break: break_pending_ = true; break;
        case InputEvent::Kind::reply: take_reply(e.reply); break;
        }
    }
}

void TerminalPlatform::take_reply(const TerminalReply& reply) {
    last_answer_ms_ = monotonic_ms();
    if (reply.kind == TerminalReply::Kind::palette_colour && !starting_) {
        // The last of the colours came after the start-up wait: the screen is redrawn with them.
        answers_.take(reply);
        repaint_due_ = take_palette();
        return;
    }
    if (reply.kind != TerminalReply::Kind::device_attributes || starting_) return answers_.take(reply);
    if (fence_owed_) {
        fence_owed_ = false;
    } else if (!frames_sent_.empty()) {
        frames_sent_.pop_front();
    }
}

bool TerminalPlatform::take_palette() {
    if (palette_taken_) return false;
    const auto palette = answers_.full_palette();
    if (!palette) return false;
    // The 16-colour match is made against what the terminal shows, not against the VGA colours.
    renderer_.set_basic_palette(*palette);
    palette_taken_ = true;
    return true;
}

void TerminalPlatform::suspend() {
    // The answers still on their way would reach the shell as typed text.
    wait_for_answers();
    ::raise(SIGTSTP);
}

void TerminalPlatform::wait_for_answers() {
    while (!frames_sent_.empty()) {
        const std::uint64_t now = monotonic_ms();
        const std::uint64_t due = frames_sent_.front() + kFrameAnswerTimeoutMs;
        if (now >= due) return frames_sent_.clear();
        pollfd p{tty_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(due - now)) <= 0) continue;
        std::uint8_t buf[256];
        const ssize_t n = ::read(tty_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return frames_sent_.clear(); // hung up
        std::vector<InputEvent> events;
        decoder_.feed({buf, static_cast<std::size_t>(n)}, monotonic_ms(), events);
        for (const InputEvent& e : events) {
            if (e.kind == InputEvent::Kind::reply)
                take_reply(e.reply);
            else if (e.kind == InputEvent::Kind::key)
                keys_.push_back(e.key);
            else
                break_pending_ = true;
        }
    }
}

void TerminalPlatform::wait_input(int timeout_ms) {
    if (const auto due = decoder_.deadline()) {
        const std::uint64_t now = monotonic_ms();
        const int until_due = *due > now ? static_cast<int>(*due - now) : 0;
        timeout_ms = timeout_ms < 0 ? until_due : std::min(timeout_ms, until_due);
    }
    pollfd fds[2] = {{tty_, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
    const int ready = ::poll(fds, g_wake[0] >= 0 ? 2 : 1, timeout_ms);
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        char drain[64];
        while (::read(g_wake[0], drain, sizeof drain) > 0) {
        }
    }
    // A hung-up terminal reports itself readable as well, with nothing to read
    // ever again: waiting on it would spin, so the hang-up alone decides.
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
        give_back_terminal();
        g_active = 0;
        std::_Exit(129);
    }
    read_input();
    handle_signals();
}

std::optional<BiosKey> TerminalPlatform::next_key(int timeout_ms) {
    const std::uint64_t deadline = timeout_ms < 0 ? 0 : monotonic_ms() + static_cast<std::uint64_t>(timeout_ms);
    // The input is looked at once more when the time is up, so a wait of 0 still sees what was typed.
    for (bool last_look = false;;) {
        handle_signals();
        if (break_pending_) return std::nullopt;
        if (!keys_.empty()) {
            const BiosKey key = keys_.front();
            keys_.pop_front();
            return key;
        }
        if (last_look) return std::nullopt;
        int wait = -1;
        if (timeout_ms >= 0) {
            const std::uint64_t now = monotonic_ms();
            wait = now >= deadline ? 0 : static_cast<int>(deadline - now);
            last_look = wait == 0;
        }
        catch_up();
        wait_input(until_catch_up(wait));
    }
}

bool TerminalPlatform::take_break() {
    wait_input(0);
    const bool was = break_pending_;
    break_pending_ = false;
    return was;
}

void TerminalPlatform::drop_keys() {
    read_input();
    keys_.clear();
}

std::uint64_t TerminalPlatform::now_ms() { return monotonic_ms() - g_suspended_ms.load(); }

void TerminalPlatform::sleep_ms(std::uint32_t ms) {
    const std::uint64_t deadline = now_ms() + ms;
    for (;;) {
        const std::uint64_t now = now_ms();
        // A Ctrl-Break cuts the wait short; the console acts on it at its next poll.
        if (now >= deadline || break_pending_) return;
        catch_up();
        wait_input(until_catch_up(static_cast<int>(deadline - now)));
    }
}

void TerminalPlatform::tone_on(std::uint16_t divisor) {
    if (speaker_ && speaker_->tone_on(divisor)) write_tty("\a");
}

void TerminalPlatform::tone_off() {
    if (speaker_) speaker_->tone_off();
}

void TerminalPlatform::bell() {
    if (speaker_ && speaker_->bell()) write_tty("\a");
}

int TerminalPlatform::write_stdout(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(1, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Standard output may be shared with a process that made it non-blocking: wait until it takes more.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd out{1, POLLOUT, 0};
                ::poll(&out, 1, -1);
                continue;
            }
            return errno;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace vok
