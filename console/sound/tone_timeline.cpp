// A phase accumulator in cycles: the first half of each cycle is high, the
// second low; a tone that starts from silence starts at the cycle's beginning.
#include "sound/tone_timeline.h"

#include <algorithm>
#include <cmath>

namespace vok {

void ToneTimeline::start(ToneClock::time_point origin) {
    origin_ = origin;
    next_ = 0;
    pending_.clear();
    divisor_ = 0;
    phase_ = 0;
    silent_since_ = 0;
}

std::int64_t ToneTimeline::sample_of(ToneClock::time_point t) const {
    // Floor, not truncation, keeps a time just before the origin at -1 instead of 0.
    return static_cast<std::int64_t>(std::floor(std::chrono::duration<double>(t - origin_).count() * rate_));
}

void ToneTimeline::change(ToneClock::time_point at, std::uint16_t divisor) {
    // Clamping to next_ and to the last queued sample keeps pending_ sorted, so
    // apply_due_changes() need only look at the front.
    std::int64_t sample = std::max(sample_of(at), next_);
    if (!pending_.empty()) sample = std::max(sample, pending_.back().sample);
    pending_.push_back({sample, divisor});
}

std::int64_t ToneTimeline::due(ToneClock::time_point now) const {
    return std::max<std::int64_t>(0, sample_of(now) - next_);
}

void ToneTimeline::apply_due_changes() {
    while (!pending_.empty() && pending_.front().sample <= next_) {
        const std::uint16_t divisor = pending_.front().divisor;
        pending_.pop_front();
        // A repeated 0 must not move silent_since_, or the silence would seem to start later.
        if (divisor == divisor_) continue;
        if (divisor_ == 0) phase_ = 0;
        if (divisor == 0) silent_since_ = next_;
        divisor_ = divisor;
    }
}

void ToneTimeline::render(std::span<std::int16_t> out) {
    for (std::int16_t& sample : out) {
        apply_due_changes();
        if (divisor_ == 0) {
            sample = 0;
        } else {
            sample = phase_ < 0.5 ? level_ : static_cast<std::int16_t>(-level_);
            // Cycles per sample: divisor 1193 at rate 48000 gives about 1000.15 / 48000 = 0.0208,
            // some 48 samples a cycle. Removing the whole part keeps the phase in [0, 1) even when
            // a small divisor steps more than one cycle.
            phase_ += 1193181.0 / divisor_ / rate_;
            phase_ -= std::floor(phase_);
        }
        ++next_;
    }
    // Applies a change due right after the last sample, so silent_samples() does not see it as
    // pending.
    apply_due_changes();
}

void ToneTimeline::skip(std::int64_t n) {
    const std::int64_t end = next_ + n;
    while (!pending_.empty() && pending_.front().sample <= end) {
        // Stopping at each change gives silent_since_ the change's own sample, not the end of the
        // skip.
        next_ = pending_.front().sample;
        apply_due_changes();
    }
    next_ = end;
}

std::int64_t ToneTimeline::skip_silence(std::int64_t limit) {
    apply_due_changes();
    if (divisor_ != 0) return 0;
    std::int64_t end = next_ + limit;
    // With next_ 100, limit 500 and a change at 300, 200 samples are skipped.
    if (!pending_.empty()) end = std::min(end, pending_.front().sample);
    const std::int64_t skipped = end - next_;
    next_ = end;
    apply_due_changes();
    return skipped;
}

std::int64_t ToneTimeline::silent_samples() const {
    if (divisor_ != 0 || !pending_.empty()) return -1;
    return next_ - silent_since_;
}

} // namespace vok
