// The pacer's bookkeeping: send times in a queue and whether a picture waits.
#include "terminal/frame_pacer.h"

#include <algorithm>

namespace vok {

std::string_view FramePacer::sent(std::uint64_t now_ms) {
    if (!pacing_) return {};
    in_flight_.push_back(now_ms);
    return kQuestion;
}

void FramePacer::answered() {
    // An answer can arrive after its frame was forgotten, and pop_front on an empty deque is
    // undefined.
    if (!in_flight_.empty()) in_flight_.pop_front();
}

void FramePacer::forget_lost(std::uint64_t now_ms) {
    if (const auto due = answer_due(); due && now_ms >= *due) in_flight_.clear();
}

std::optional<std::uint64_t> FramePacer::answer_due() const {
    if (in_flight_.empty()) return std::nullopt;
    return in_flight_.front() + kAnswerTimeoutMs;
}

int FramePacer::until_room(int timeout_ms, std::uint64_t now_ms) const {
    const auto due = answer_due();
    if (!holding_ || !due) return timeout_ms;
    // Compared before subtracting, since the unsigned difference would wrap once the due time has
    // passed. Sent at 1000 and asked at 2500, the frame leaves 500 ms.
    const int left = *due > now_ms ? static_cast<int>(*due - now_ms) : 0;
    // std::min alone would keep a negative timeout, which means no limit.
    return timeout_ms < 0 ? left : std::min(timeout_ms, left);
}

} // namespace vok
