// The speaker's signal as samples on a time line: a square wave of
// 1193181 / divisor Hz while a divisor is set, silence while it is 0. Every
// change takes effect at the sample of its own time, so a tone lasts exactly
// as long as the program kept it on; across a change of pitch the wave's phase
// runs on, as the timer's output did.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <span>

namespace vok {

using ToneClock = std::chrono::steady_clock;

class ToneTimeline {
public:
    ToneTimeline(int rate, std::int16_t level) : rate_(rate), level_(level) {}

    // Starts the line afresh at `origin`, silent: sample 0 is at that time.
    void start(ToneClock::time_point origin);
    // The speaker changes at `at` (changes come in time order; one whose
    // sample was already written takes effect at the next sample).
    void change(ToneClock::time_point at, std::uint16_t divisor);
    // How many samples lie between the next one to write and `now`.
    std::int64_t due(ToneClock::time_point now) const;
    // Writes the next out.size() samples.
    void render(std::span<std::int16_t> out);
    // Passes over n samples without writing them; their changes still apply.
    void skip(std::int64_t n);
    // Passes over at most `limit` samples while the speaker stays silent, up
    // to the next change; gives how many (none while it sounds).
    std::int64_t skip_silence(std::int64_t limit);
    // Samples written since the speaker last fell silent with no change
    // pending; -1 while it sounds or a change is pending.
    std::int64_t silent_samples() const;

private:
    struct Change {
        std::int64_t sample;
        std::uint16_t divisor;
    };
    std::int64_t sample_of(ToneClock::time_point t) const;
    void apply_due_changes();

    int rate_;
    std::int16_t level_;
    ToneClock::time_point origin_{};
    std::int64_t next_ = 0;
    std::deque<Change> pending_;
    std::uint16_t divisor_ = 0;
    double phase_ = 0;
    std::int64_t silent_since_ = 0;
};

} // namespace vok
