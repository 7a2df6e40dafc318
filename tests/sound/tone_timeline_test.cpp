// The tone line: the pitch of the square wave, tones exactly as long as the
// program kept them on, and changes that arrive late or are skipped over.
#include "sound/tone_timeline.h"

#include "sounding.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vok;
using std::chrono::milliseconds;

namespace {

constexpr int kRate = 48000;
const ToneClock::time_point t0 = ToneClock::time_point() + std::chrono::hours(1);

std::vector<std::int16_t> render_until(ToneTimeline& line, ToneClock::time_point now) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(line.due(now)));
    line.render(out);
    return out;
}

// Frequency from the sign changes between the first and the last.
double frequency(const std::vector<std::int16_t>& samples) {
    long first = -1, last = -1, flips = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] == 0 || samples[i - 1] == 0 || (samples[i] > 0) == (samples[i - 1] > 0)) continue;
        if (first < 0) first = static_cast<long>(i);
        last = static_cast<long>(i);
        ++flips;
    }
    return (flips - 1) * kRate / 2.0 / static_cast<double>(last - first);
}

} // namespace

TEST(ToneTimeline, SquareWaveAtTheTimerFrequencyAndLevel) {
    struct Case {
        std::uint16_t divisor;
        double hz;
    };
    for (const Case c : {Case{5423, 220.023}, Case{1807, 660.311}, Case{1193, 1000.152}, Case{65535, 18.207}}) {
        ToneTimeline line(kRate, 5000);
        line.start(t0);
        line.change(t0, c.divisor);
        const auto samples = render_until(line, t0 + milliseconds(1000));
        EXPECT_NEAR(frequency(samples), c.hz, c.hz * 0.001) << c.divisor;
        for (std::int16_t s : samples)
            ASSERT_TRUE(s == 5000 || s == -5000) << c.divisor;
    }
}

TEST(ToneTimeline, ToneLastsExactlyFromOnToOff) {
    ToneTimeline line(kRate, 5000);
    line.start(t0);
    line.change(t0 + milliseconds(10), 5423);
    line.change(t0 + milliseconds(210), 0);
    const auto samples = render_until(line, t0 + milliseconds(300));
    ASSERT_EQ(samples.size(), 300u * 48);
    EXPECT_EQ(count_sounding(samples), 200 * 48);
    EXPECT_EQ(samples[479], 0);
    EXPECT_EQ(samples[480], 5000); // a tone from silence starts at the top of a cycle
    EXPECT_NE(samples[210 * 48 - 1], 0);
    EXPECT_EQ(samples[210 * 48], 0);
    EXPECT_EQ(line.silent_samples(), 90 * 48);
}

TEST(ToneTimeline, ChangeOfPitchKeepsThePhaseAndTheLineIsWrittenInPieces) {
    // Written in small pieces the line is the same as in one piece, and the
    // change of pitch does not restart the wave's cycle.
    ToneTimeline whole(kRate, 5000), pieces(kRate, 5000);
    for (ToneTimeline* line : {&whole, &pieces}) {
        line->start(t0);
        line->change(t0, 5423);
        line->change(t0 + milliseconds(101), 2711);
    }
    const auto expected = render_until(whole, t0 + milliseconds(200));
    std::vector<std::int16_t> got;
    for (int ms = 3; ms <= 200; ms += 7) {
        const auto part = render_until(pieces, t0 + milliseconds(ms));
        got.insert(got.end(), part.begin(), part.end());
    }
    const auto rest = render_until(pieces, t0 + milliseconds(200));
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, expected);
    // At 101 ms the 220 Hz wave is 22.2 cycles in: still in the high half, so
    // the first samples of the new pitch continue high.
    EXPECT_EQ(expected[101 * 48], 5000);
    // Phase 0.22 runs on at 440 Hz and passes the half 30 samples later; a
    // restarted cycle would stay high for 54.
    EXPECT_EQ(expected[101 * 48 + 40], -5000);
}

TEST(ToneTimeline, LateChangeTakesEffectAtTheNextSampleAndSkippedChangesStillApply) {
    ToneTimeline line(kRate, 5000);
    line.start(t0);
    const auto silence = render_until(line, t0 + milliseconds(50));
    EXPECT_EQ(count_sounding(silence), 0);
    line.change(t0 + milliseconds(20), 5423); // its time has been written already
    EXPECT_EQ(line.silent_samples(), -1);
    std::vector<std::int16_t> one(1);
    line.render(one);
    EXPECT_EQ(one[0], 5000);

    // A stretch passed over (the process was stopped) still turns the tone off.
    line.change(t0 + milliseconds(80), 0);
    line.skip(line.due(t0 + milliseconds(500)));
    EXPECT_EQ(count_sounding(render_until(line, t0 + milliseconds(600))), 0);
    EXPECT_GT(line.silent_samples(), 0);
}
