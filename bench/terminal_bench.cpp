// What showing the emulated display on a terminal costs: bytes written and
// CPU time per full-screen frame, per fade step (average and largest), per
// one-cell change and per line scrolled on a tall screen, for 24-bit,
// 256-colour and 16-colour terminals (fades also on one that sets its
// palette), on the title picture, on the personal
// form (the heaviest picture) and, for fades, on a cleared screen.
#include "console.h"
#include "images.h"
#include "palette_fader.h"
#include "terminal/renderer.h"
#include "testing/memory_platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace vok;

namespace {

// The in-memory machine with a renderer behind it: every present becomes a frame.
class RenderingPlatform : public MemoryPlatform {
public:
    explicit RenderingPlatform(ColourDepth depth) : renderer(depth) {}
    void present(const Frame& shown) override {
        const std::string frame = renderer.frame(shown, {80, 25});
        bytes += frame.size();
        largest = std::max(largest, frame.size());
        ++frames;
        benchmark::DoNotOptimize(frame.data());
    }
    Renderer renderer;
    std::size_t bytes = 0;
    std::size_t frames = 0;
    std::size_t largest = 0;
};

ColourDepth depth_of(const benchmark::State& state) {
    switch (state.range(0)) {
    case 24: return ColourDepth::direct;
    case 256: return ColourDepth::indexed256;
    default: return ColourDepth::basic16;
    }
}

// The second argument: 0 the title picture, 1 the personal form, 2 a screen
// cleared in light grey on blue, one colour everywhere (a black one shows
// nothing, so the fader draws none of its steps); the third, 1 for a terminal
// that repeats characters (REP).
void show_picture(Console& con, const benchmark::State& state) {
    if (state.range(1) == 2) {
        con.set_text_attr(0x17);
        con.clear_screen();
    } else {
        con.show_image(state.range(1) == 1 ? images::app_personal_image : images::app_title_image);
    }
}

void FullScreenFrame(benchmark::State& state) {
    RenderingPlatform platform(depth_of(state));
    platform.renderer.set_repeat(state.range(2) == 1);
    Console con(platform);
    show_picture(con, state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        platform.renderer.invalidate();
        bytes += platform.renderer.frame(con.machine(), {80, 25}).size();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

// The fourth argument of a fade: 1 for a terminal that sets its palette
// (OSC 4), which is drawn through it.
void FadeStep(benchmark::State& state) {
    RenderingPlatform platform(depth_of(state));
    platform.renderer.set_repeat(state.range(2) == 1);
    if (state.range(3) == 1) platform.renderer.set_terminal_palette(kVgaBasicPalette);
    Console con(platform);
    PaletteFader fader(con);
    show_picture(con, state);
    con.delay_ms(1); // the picture is on the terminal before the fades
    platform.bytes = platform.frames = platform.largest = 0;
    for (auto _ : state) {
        fader.fade_out();
        fader.fade_in();
    }
    const double steps = static_cast<double>(platform.frames);
    if (platform.frames == 0) state.SkipWithError("no fade step was drawn: the case measures nothing");
    state.counters["bytes_per_step"] = static_cast<double>(platform.bytes) / steps;
    state.counters["largest_step"] = static_cast<double>(platform.largest);
    state.counters["steps"] = steps / static_cast<double>(state.iterations());
    state.counters["time_per_step"] =
        benchmark::Counter(steps / static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void OneCellChange(benchmark::State& state) {
    Machine m;
    m.set_rows(25);
    for (std::size_t i = 0; i < images::app_title_image.bytes.size() && i < kPageBytes; ++i)
        m.set_byte(i, images::app_title_image.bytes[i]);
    Renderer renderer(depth_of(state));
    (void)renderer.frame(m, {80, 25});
    std::size_t bytes = 0;
    std::uint8_t ch = 'A';
    for (auto _ : state) {
        m.put(40, 12, {ch, 0x1F});
        ch = ch == 'A' ? 'B' : 'A';
        bytes += renderer.frame(m, {80, 25}).size();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

// A tall screen that scrolls one line a frame, as a file shown line by line does.
void ScrollOneLine(benchmark::State& state) {
    Machine m;
    m.set_rows(50);
    const auto& picture = images::app_title_image.bytes;
    for (std::size_t i = 0; i < 50 * kColumns * 2; ++i)
        m.set_byte(i, picture[i % std::min(picture.size(), kPageBytes)]);
    Renderer renderer(depth_of(state));
    (void)renderer.frame(m, {80, 50});
    std::size_t bytes = 0, next_row = 0;
    for (auto _ : state) {
        m.page().scroll_up();
        for (std::size_t i = 0; i < 160; ++i)
            m.set_byte(49 * 160 + i, picture[next_row * 160 + i]);
        next_row = (next_row + 1) % 25;
        bytes += renderer.frame(m, {80, 50}).size();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(FullScreenFrame)->ArgsProduct({{24, 256, 16}, {0, 1}, {0, 1}});
BENCHMARK(FadeStep)->ArgsProduct({{24, 256, 16}, {0, 1, 2}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(OneCellChange)->Arg(24)->Arg(256)->Arg(16);
BENCHMARK(ScrollOneLine)->Arg(24)->Arg(256)->Arg(16);
