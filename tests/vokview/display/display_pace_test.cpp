// The display at the pace of a modem link, on the in-memory machine's clock:
// a file of known size takes size x 10 / N seconds at N bits per second, the
// bytes arrive in pieces of what the link carries in 10 ms, and a pause for
// a key (still after every 25 lines) stops the link's time instead of being
// made up afterwards.
#include "file_display.h"
#include "scratch_dir.h"
#include "test_files.h"
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

using namespace vok;
using vok::testing::ScratchDir;

namespace {

// Every wait for a key takes five seconds of the clock, as a person would.
struct SlowKeys : MemoryPlatform {
    std::optional<BiosKey> next_key(int timeout_ms) override {
        if (timeout_ms != 0) clock_ms += 5000;
        return MemoryPlatform::next_key(timeout_ms);
    }
};

// `lines` lines of 38 characters and CR LF: 40 bytes each.
std::string art_of_lines(int lines) {
    std::string s;
    for (int i = 0; i < lines; ++i)
        s += std::string(38, static_cast<char>('a' + i % 26)) + "\r\n";
    return s;
}

struct PaceCase {
    int baud;
    int lines;
    bool pausing;
    std::uint64_t expected_ms; // size x 10 x 1000 / baud, plus 5000 a pause
};

TEST(DisplayPace, AFileTakesItsSizeTimesTenOverTheBaudRate) {
    const PaceCase cases[] = {
        {2400, 10, false, 400 * 10 * 1000 / 2400},        // 1666 ms
        {14400, 10, false, 400 * 10 * 1000 / 14400},      // 277 ms
        {115200, 100, false, 4000 * 10 * 1000 / 115200},  // 347 ms
        {300, 2, false, 80 * 10 * 1000 / 300},            // 2666 ms, one byte at a time
        {9600, 30, true, 1200 * 10 * 1000 / 9600 + 5000}, // one pause after line 25
        {9600, 25, true, 1000 * 10 * 1000 / 9600 + 5000}, // a pause after the very last line
    };
    for (const PaceCase& c : cases) {
        ScratchDir dir(ScratchDir::entered);
        test::write_file("ART.VOK", art_of_lines(c.lines));
        SlowKeys p;
        if (c.pausing) p.type("k");
        Console con(p);
        ViewerSettings settings;
        settings.baud = c.baud;
        settings.pausing = c.pausing;
        ShownArt art(con);
        const std::uint64_t start = p.clock_ms;
        play_file(con, settings, "ART.VOK", art);
        EXPECT_EQ(p.clock_ms - start, c.expected_ms) << c.baud << " baud, " << c.lines << " lines";
        EXPECT_EQ(p.stdout_bytes, art_of_lines(c.lines)) << c.baud;
        EXPECT_EQ(p.keys_left(), 0u) << c.baud;
    }
}

// What has reached standard output at each present: at 2400 baud, two bytes
// more each 8 ms or so, never a whole line at once.
struct Watcher : MemoryPlatform {
    std::vector<std::size_t> seen;
    void present(const Frame& frame) override {
        seen.push_back(stdout_bytes.size());
        MemoryPlatform::present(frame);
    }
};

TEST(DisplayPace, ASlowLinkShowsALineAsItArrives) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("ART.VOK", art_of_lines(1));
    Watcher p;
    Console con(p);
    ViewerSettings settings;
    settings.baud = 2400;
    ShownArt art(con);
    play_file(con, settings, "ART.VOK", art);
    ASSERT_GE(p.seen.size(), 19u);
    for (std::size_t i = 1; i < p.seen.size(); ++i)
        EXPECT_LE(p.seen[i] - p.seen[i - 1], 2u) << i;
}

} // namespace
