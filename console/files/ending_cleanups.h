// What must be undone however the program ends: a short list of functions that
// the ending paths (a signal that ends the program, a hang-up, a lost terminal)
// call before the process goes. Whoever leaves something behind registers here,
// so the code that ends the program needs to know nothing of what it undoes.
#pragma once

namespace vok {

// A cleanup runs inside a signal handler: async-signal-safe calls only.
using EndingCleanup = void (*)() noexcept;

// Adds a cleanup once (adding it again changes nothing); not from a handler.
// There is room for a handful: a full list is a programming error and aborts.
void add_ending_cleanup(EndingCleanup cleanup);

// Runs every cleanup added so far, in the order they were added. Async-signal-safe.
void run_ending_cleanups() noexcept;

} // namespace vok
