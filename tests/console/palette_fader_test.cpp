// The fader against the DAC write log: the scaling arithmetic, the saved
// table's life, the untouched registers above 63 and the pace of the steps,
// on a display that keeps up and on ones slower than a step; a screen that
// shows nothing fades at once.
#include "palette_fader.h"

#include "console_fixture.h"

#include <vector>

namespace vok::testing {
namespace {

// Records the virtual time of every DAC write; showing a frame takes frame_ms.
struct TimedPlatform : MemoryPlatform {
    // Runs parallel to the platform's dac_log: entry n holds the clock for write n. A test that
    // reads both must clear both together, or the indices drift apart.
    std::vector<std::uint64_t> write_times;
    std::uint64_t frame_ms = 0;
    void dac_written(std::uint8_t index, Rgb6 value) override {
        MemoryPlatform::dac_written(index, value);
        write_times.push_back(clock_ms);
    }
    void present(const Frame& frame) override {
        MemoryPlatform::present(frame);
        clock_ms += frame_ms;
    }
};

// Unless a test says otherwise the screen shows every colour, as text and as
// background, so that every fade is seen.
struct FaderTest : ::testing::Test {
    // Members are built in declaration order and destroyed in reverse, so the platform has to
    // precede the console, and the console the fader that is built on it.
    TimedPlatform platform;
    Console con{platform};
    PaletteFader fader{con};

    FaderTest() {
        // The attribute is the cell's running number cut to a byte, so it wraps to 0 at cell 256,
        // and any 256 consecutive cells hold every pairing of foreground and background.
        for (int row = 1; row <= con.machine().rows(); ++row)
            for (int col = 1; col <= kColumns; ++col)
                con.machine().put(col, row, {'x', static_cast<std::uint8_t>((row - 1) * kColumns + col - 1)});
    }

    // Returns a copy, so a snapshot taken before a fade keeps its values while the fader rewrites
    // the registers.
    std::array<Rgb6, 256> registers() const { return con.machine().dac; }
};

const Rgb6 kBlack{0, 0, 0};

TEST_F(FaderTest, LevelScalesTheSavedComponents) {
    struct Case {
        std::uint8_t level;
        Rgb6 saved, written;
    };
    // Each component becomes saved * level / 63, truncated: 42 at level 32 gives 1344 / 63 = 21.
    // The 255 row pins the wrap to a byte: 255 * 255 / 63 is 1032, stored as 8, and 255 * 64 / 63
    // is 259, stored as 3.
    const Case cases[] = {
        {32, {63, 42, 1}, {32, 21, 0}}, {63, {63, 42, 1}, {63, 42, 1}}, {0, {63, 42, 1}, {0, 0, 0}},
        {62, {1, 2, 63}, {0, 1, 62}},   {1, {63, 62, 32}, {1, 0, 0}},   {255, {255, 63, 64}, {8, 255, 3}},
    };
    for (const auto& c : cases) {
        // The previous round left register 9 scaled, so it is set again before fade_out takes its
        // copy. Scaling then works from that copy, not from the black now in the registers.
        con.dac_write(9, c.saved);
        fader.fade_out();
        platform.dac_log.clear();
        fader.fade_to_level(c.level);
        ASSERT_EQ(platform.dac_log.size(), 64u);
        EXPECT_EQ(platform.dac_log[9].index, 9);
        EXPECT_EQ(platform.dac_log[9].value, c.written) << int(c.level);
    }
}

TEST_F(FaderTest, OutThenInRestoresExactlyAndNeverTouchesRegistersAbove63) {
    con.dac_write(3, {63, 42, 1});
    con.dac_write(20, {5, 6, 7});
    con.dac_write(200, {1, 2, 3});
    const auto before = registers();
    platform.dac_log.clear();

    fader.fade_out();
    ASSERT_EQ(platform.dac_log.size(), 64u * 64u);
    // The first step runs at level 63, where c * 63 / 63 gives back each component unchanged.
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(platform.dac_log[i].value, before[i]) << i; // first step
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(registers()[i], kBlack) << i;
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(fader.saved_palette()[i], before[i]) << i;

    fader.fade_in();
    ASSERT_EQ(platform.dac_log.size(), 2u * 64u * 64u);
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(platform.dac_log[64 * 64 + i].value, kBlack) << i; // first step
    // Compares all 256 registers, so register 200, set above, is checked here as well.
    EXPECT_EQ(registers(), before);

    for (std::size_t n = 0; n < platform.dac_log.size(); ++n)
        ASSERT_EQ(platform.dac_log[n].index, n % 64) << "write " << n;
}

TEST_F(FaderTest, FadeInBeforeAnyFadeOutWritesBlack) {
    // With no fade out before it, the saved table is still all zero, and every level of black is
    // black.
    fader.fade_in();
    ASSERT_EQ(platform.dac_log.size(), 64u); // nothing to be seen at any step: only the last
    for (const auto& w : platform.dac_log)
        ASSERT_EQ(w.value, kBlack) << int(w.index);
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(registers()[i], kBlack);
    EXPECT_EQ(registers()[64], Machine::default_register(64));
}

TEST_F(FaderTest, SecondFadeOutWhileBlackSavesBlack) {
    fader.fade_out();
    // This call copies the registers as they are now, all black, over the palette saved by the
    // first. After that fade_in has no colours left to restore.
    fader.fade_out();
    for (const auto& entry : fader.saved_palette())
        EXPECT_EQ(entry, kBlack);
    fader.fade_in();
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(registers()[i], kBlack);
}

// Each fade step writes all 64 registers; register 63 (white) gives its level.
struct Step {
    std::uint64_t at;
    int level;
};
// The index passed as from must be the first write of a step, since the log is cut into groups of
// 64 from there.
std::vector<Step> steps_of(const TimedPlatform& p, std::size_t from) {
    std::vector<Step> steps;
    // Reading the level from register 63 works because its saved red is 63, so the written value
    // equals the level. The bound drops an incomplete last group.
    for (std::size_t n = from; n + 63 < p.dac_log.size(); n += 64)
        steps.push_back({p.write_times[n], p.dac_log[n + 63].value.r});
    return steps;
}

TEST_F(FaderTest, ASlowDisplaySkipsLevelsButNeverTheLastAndEndsOnTime) {
    // The times lie below, at and above the 10 ms step; 1000 is longer than a whole fade.
    for (const std::uint64_t frame_ms : {0, 9, 10, 25, 170, 1000}) {
        platform.frame_ms = frame_ms;
        fader.fade_out(); // saves the power-on palette on the first round
        fader.fade_in();
        platform.dac_log.clear();
        platform.write_times.clear();
        for (const bool out : {true, false}) {
            const std::uint64_t start = platform.clock_ms;
            // The log is not cleared between the two directions, so the fade in starts where the
            // fade out's writes end.
            const std::size_t from = platform.dac_log.size();
            out ? fader.fade_out() : fader.fade_in();
            const std::uint64_t took = platform.clock_ms - start;
            const std::vector<Step> steps = steps_of(platform, from);
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.front().level, out ? 63 : 0) << frame_ms;
            EXPECT_EQ(steps.back().level, out ? 0 : 63) << frame_ms << " ms a frame: the last level is drawn";
            for (std::size_t k = 0; k < steps.size(); ++k) {
                const int step = out ? 63 - steps[k].level : steps[k].level;
                // The step the clock calls for: a write 25 ms after the start is due step 2, and
                // one at 700 ms is capped at 63.
                const int due = static_cast<int>(std::min<std::uint64_t>((steps[k].at - start) / 10, 63));
                if (k > 0) {
                    const int before = out ? 63 - steps[k - 1].level : steps[k - 1].level;
                    // A step may run ahead of the clock only as the direct successor of the last
                    // one: after step 4, step 5 at 48 ms passes, but step 6 does not.
                    EXPECT_TRUE(step == due || (step == before + 1 && due < step)) << frame_ms << " step " << k;
                    EXPECT_GT(step, before);
                }
            }
            if (frame_ms < 10) {
                EXPECT_EQ(steps.size(), 64u) << "a display that keeps up sees every level";
            } else if (frame_ms > 10) {
                EXPECT_LT(steps.size(), 64u);
            }
            EXPECT_GE(took, 640u);
            // Up to two frames of overrun are allowed, so at 25 ms a frame the limit is 690 ms.
            EXPECT_LE(took, 640 + 2 * frame_ms) << frame_ms;
        }
    }
}

TEST_F(FaderTest, AScreenThatShowsNothingFadesAtOnceAndTheSavedPaletteIsKept) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint8_t, std::uint8_t>> cells; // glyph and attribute of the first cells
        bool ice_colours;
        bool seen;
    };
    const Case cases[] = {
        {"blanks on black", {}, false, false},
        {"a letter", {{'x', 0x07}}, false, true},
        {"a letter in black", {{'x', 0x00}}, false, false},
        {"blanks on blue", {{' ', 0x10}}, false, true},
        {"NUL and 255 show no foreground", {{0x00, 0x0F}, {0xFF, 0x0F}}, false, false},
        {"a block in dark grey", {{0xDB, 0x08}}, false, true},
        {"blink bit without iCE: black behind", {{' ', 0x80}}, false, false},
        {"blink bit with iCE: dark grey behind", {{' ', 0x80}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's screen shows every colour, so each case needs a fresh console whose
        // untouched cells are blank on black.
        MemoryPlatform p;
        Console console(p);
        PaletteFader f(console);
        console.machine().ice_colours = c.ice_colours;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            // A cell takes two bytes, glyph then attribute: cell 1 lies at offsets 2 and 3.
            console.machine().set_byte(2 * i, c.cells[i].first);
            console.machine().set_byte(2 * i + 1, c.cells[i].second);
        }
        const auto power_on = console.machine().dac;
        f.fade_out();
        EXPECT_EQ(p.clock_ms, c.seen ? 640u : 0u);
        // Even a fade that takes no time must save the palette and leave the registers black, or
        // the fade_in below would have nothing to restore.
        for (std::size_t i = 0; i < 64; ++i) {
            EXPECT_EQ(f.saved_palette()[i], power_on[i]) << i;
            EXPECT_EQ(console.machine().dac[i], kBlack) << i;
        }
        f.fade_in();
        EXPECT_EQ(console.machine().dac, power_on);
    }

    // A picture drawn after a fade out that showed nothing still fades in.
    MemoryPlatform p;
    Console console(p);
    PaletteFader f(console);
    // Takes no time on the empty screen, so the 640 ms expected at the end belong to fade_in
    // alone, which must judge the screen afresh.
    f.fade_out();
    console.write_text("title");
    f.fade_in();
    EXPECT_EQ(p.clock_ms, 640u);
}

TEST_F(FaderTest, EveryStepIsFollowedByTenMilliseconds) {
    fader.fade_out();
    EXPECT_EQ(platform.clock_ms, 640u);
    fader.fade_in();
    EXPECT_EQ(platform.clock_ms, 1280u);
    ASSERT_EQ(platform.write_times.size(), 2u * 64u * 64u);
    // The integer division gives all 64 writes of a step the same time: writes 0 to 63 at 0 ms,
    // write 64 at 10 ms. The last step is written at 1270 ms, and its own wait brings the clock to
    // 1280.
    for (std::size_t n = 0; n < platform.write_times.size(); ++n)
        ASSERT_EQ(platform.write_times[n], (n / 64) * 10) << "write " << n;
}

} // namespace
} // namespace vok::testing
