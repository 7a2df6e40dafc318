// The list is a fixed array filled in order: a handler reads the count, then
// only entries written before it, so it never sees a half-added one.
#include "files/ending_cleanups.h"

#include <atomic>
#include <cstdlib>

namespace vok {
namespace {

constexpr int kRoom = 8;
EndingCleanup g_cleanups[kRoom] = {};
std::atomic<int> g_count{0};
static_assert(std::atomic<int>::is_always_lock_free);

} // namespace

void add_ending_cleanup(EndingCleanup cleanup) {
    const int n = g_count.load();
    for (int i = 0; i < n; ++i)
        if (g_cleanups[i] == cleanup) return;
    if (n == kRoom) std::abort();
    g_cleanups[n] = cleanup;
    g_count.store(n + 1);
}

void run_ending_cleanups() noexcept {
    const int n = g_count.load();
    for (int i = 0; i < n; ++i)
        g_cleanups[i]();
}

} // namespace vok
