// The link's schedule is kept as the total of bytes sent and the moment the
// first would have started, so waits that run long (drawing the screen takes
// time too) are made up by shorter ones and the average rate stays N/10.
#include "display_pace.h"

#include <algorithm>

namespace vok {
namespace {
constexpr std::uint16_t kLineDelayMs = 10;
constexpr std::uint64_t kBitsPerByte = 10;
} // namespace

DisplayPace::DisplayPace(Console& console, int baud)
    : console_(console), baud_(baud), start_ms_(console.platform().now_ms()) {}

std::size_t DisplayPace::piece_bytes(std::size_t available) const {
    if (baud_ <= 0) return available;
    const auto per_10ms = static_cast<std::size_t>(baud_ / kBitsPerByte / 100);
    return std::max<std::size_t>(1, std::min(available, per_10ms));
}

std::uint64_t DisplayPace::due_ms() const {
    return start_ms_ + bytes_ * kBitsPerByte * 1000 / static_cast<std::uint64_t>(baud_);
}

void DisplayPace::sent(std::size_t bytes) {
    if (baud_ <= 0) return;
    bytes_ += bytes;
    const std::uint64_t due = due_ms();
    while (console_.platform().now_ms() < due)
        console_.delay_until(due);
}

void DisplayPace::line_ended() {
    if (baud_ <= 0) console_.delay_ms(kLineDelayMs);
}

void DisplayPace::paused() {
    if (baud_ <= 0) return;
    const std::uint64_t carried = due_ms() - start_ms_;
    start_ms_ = console_.platform().now_ms() - carried;
}

} // namespace vok
