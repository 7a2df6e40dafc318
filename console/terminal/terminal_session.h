// The terminal as the program holds it: its saved and raw settings, the
// signal handlers, and the bytes that give it back, in file-level state
// because the handlers must reach them. The terminal is the program's only
// while its job is in the foreground and not stopped: a stop gives it back to
// the shell, and only the program's own loop takes it back, once the job is in
// the foreground again. Every way the program ends goes through end_now.
#pragma once

#include "signal_hold.h"

#include <cstdint>
#include <string_view>

namespace vok {

// Writes all of `bytes` to `fd`, again after a signal; stops at an error or a
// write that takes nothing. Async-signal-safe: the handlers give the terminal back with it.
void write_all(int fd, std::string_view bytes) noexcept;

// The system's monotonic clock in milliseconds.
std::uint64_t monotonic_ms();

// The signals whose handlers touch the terminal, held off while a frame goes out.
struct HoldTerminalSignals : SignalHold {
    HoldTerminalSignals();
};

class TerminalSession {
public:
    // Saves the settings of `tty`, puts it in raw mode and installs the handlers.
    void start(int tty);
    bool started() const { return started_; }
    // SIGTSTP was not ignored at start and a shell can resume us: Ctrl-Z suspends.
    bool job_control() const { return job_control_; }
    // The bytes that hand the terminal back, the usual ones and those for an
    // end the program did not place the cursor for; kept current after every frame.
    static void set_release(std::string_view release, std::string_view release_below);
    // Hands the terminal back (unless the shell has it already), restores the
    // handlers and closes the self-pipe; safe to call more than once.
    void stop(bool prompt_below);

    // The read end of the self-pipe the handlers write to; -1 when there is none.
    static int wake_fd();
    static void drain_wake();

    // What the handlers saw since the last call.
    struct Signals {
        bool ctrl_break = false;
        bool resumed = false; // continued after a stop, or put in the foreground
        bool resized = false;
        bool stop = false; // a SIGTSTP from outside: to be carried out as Ctrl-Z is, by suspend
    };
    static Signals take_signals();
    // After a resume: true when the terminal had been given back and is the
    // program's again. While the job is in the background this waits, the
    // program's clock standing still, until it is in the foreground.
    static bool take_back();

    // Ctrl-Z, or a stop asked for from outside: the terminal given back and the
    // process stopped until continued.
    static void suspend();
    // The time spent stopped or waiting in the background, which the program's clock leaves out.
    static std::uint64_t suspended_ms();

    // Ends the process at once: the ending cleanups, the terminal given back
    // with the prompt below the picture when it is still ours, then `sig`
    // raised with its default action. Async-signal-safe.
    [[noreturn]] static void end_now(int sig) noexcept;

private:
    bool started_ = false;
    bool job_control_ = false;
};

} // namespace vok
