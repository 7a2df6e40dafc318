// The player's catch-up on one wake-up, on a line with a tone at a chosen
// place: late by less than the lead everything is written, late by more the
// silence before a tone is dropped but never a tone's sample, and past the
// give-up the missed part goes and a fresh lead follows.
#include "sound/tone_player.h"

#include "sounding.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vok;
using std::chrono::milliseconds;

namespace {

constexpr std::int64_t kPerMs = TonePlayer::kRate / 1000;
const ToneClock::time_point t0 = ToneClock::time_point() + std::chrono::hours(1);

struct RecordingOutput : AudioOutput {
    std::vector<std::int16_t> written;
    int flushes = 0;
    bool write(std::span<const std::int16_t> samples) override {
        written.insert(written.end(), samples.begin(), samples.end());
        return true;
    }
    void flush() override { ++flushes; }
    void drain() override {}
};

} // namespace

TEST(TonePlayer, LateWakeUpDropsSilenceButNoSampleOfATone) {
    struct Case {
        const char* name;
        int tone_from_ms, tone_to_ms; // on the line, from its start
        int due_ms;                   // how late the thread woke
        int written_ms, sounding_ms;  // what it writes
        bool flushed;
    };
    constexpr int lead = TonePlayer::kLeadMs;
    const Case cases[] = {
        {"on time in a tone", 0, 1000, 5, 5, 5, false},
        {"late by the lead in a tone", 0, 1000, lead, lead, lead, false},
        {"late in a tone: all of it, late", 0, 1000, 300, 300, 300, false},
        {"late across a tone's end: all of it", 0, 250, 300, 300, 250, false},
        {"late in silence before a tone: the silence goes", 250, 1000, 300, 50, 50, false},
        {"late in silence: a lead's worth is kept", 2000, 3000, 300, lead, 0, false},
        {"stopped in a tone: a fresh lead instead", 0, 5000, 1000, lead, 0, true},
    };
    for (const Case& c : cases) {
        ToneTimeline line(TonePlayer::kRate, TonePlayer::kLevel);
        line.start(t0);
        line.change(t0 + milliseconds(c.tone_from_ms), 5423);
        line.change(t0 + milliseconds(c.tone_to_ms), 0);
        RecordingOutput out;
        ASSERT_TRUE(TonePlayer::write_due(line, out, c.due_ms * kPerMs)) << c.name;
        EXPECT_EQ(static_cast<long>(out.written.size()), c.written_ms * kPerMs) << c.name;
        EXPECT_EQ(count_sounding(out.written), c.sounding_ms * kPerMs) << c.name;
        EXPECT_EQ(out.flushes, c.flushed) << c.name;
        // Whatever was dropped, the line stands at the present.
        EXPECT_EQ(line.due(t0 + milliseconds(c.due_ms)), 0) << c.name;
    }
}
