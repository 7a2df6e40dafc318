// Signals held off for a scope: the calling thread's signal mask gains a set
// at the start and gets its old value back at the end, so a handler never
// runs in the middle of what the scope changes.
#pragma once

#include <csignal>
#include <pthread.h>

namespace vok {

class SignalHold {
public:
    explicit SignalHold(const sigset_t& set) { pthread_sigmask(SIG_BLOCK, &set, &old_); }
    ~SignalHold() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

    // Every signal there is.
    static sigset_t all() {
        sigset_t set;
        sigfillset(&set);
        return set;
    }

private:
    sigset_t old_;
};

} // namespace vok
