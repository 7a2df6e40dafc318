// What showing the emulated display on a terminal costs: bytes written and
// CPU time per full-screen frame, per fade step, per one-cell change and per
// line scrolled on a tall screen, for 24-bit and 256-colour terminals, on a
// real picture.
#include "console.h"
#include "images.h"
#include "memory_platform.h"
#include "palette_fader.h"
#include "renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

using namespace vok;

namespace {

// The in-memory machine with a renderer behind it: every present becomes a frame.
class RenderingPlatform : public MemoryPlatform {
public:
    explicit RenderingPlatform(ColourDepth depth) : renderer(depth) {}
    void present(const Machine& machine) override {
        const std::string frame = renderer.frame(machine, {80, 25});
        bytes += frame.size();
        ++frames;
        benchmark::DoNotOptimize(frame.data());
    }
    Renderer renderer;
    std::size_t bytes = 0;
    std::size_t frames = 0;
};

ColourDepth depth_of(const benchmark::State& state) {
    return state.range(0) == 24 ? ColourDepth::direct : ColourDepth::indexed256;
}

void FullScreenFrame(benchmark::State& state) {
    RenderingPlatform platform(depth_of(state));
    Console con(platform);
    con.show_image(images::app_title_image);
    std::size_t bytes = 0;
    for (auto _ : state) {
        platform.renderer.invalidate();
        bytes += platform.renderer.frame(con.machine(), {80, 25}).size();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

void FadeStep(benchmark::State& state) {
    RenderingPlatform platform(depth_of(state));
    Console con(platform);
    PaletteFader fader(con);
    con.show_image(images::app_title_image);
    con.delay_ms(1); // the picture is on the terminal before the fades
    platform.bytes = platform.frames = 0;
    for (auto _ : state) {
        fader.fade_out();
        fader.fade_in();
    }
    const double steps = static_cast<double>(platform.frames);
    state.counters["bytes_per_step"] = static_cast<double>(platform.bytes) / steps;
    state.counters["steps"] = steps / static_cast<double>(state.iterations());
    state.counters["time_per_step"] =
        benchmark::Counter(steps / static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void OneCellChange(benchmark::State& state) {
    Machine m;
    m.set_rows(25);
    for (std::size_t i = 0; i < images::app_title_image.bytes.size() && i < kPageBytes; ++i)
        m.memory()[i] = images::app_title_image.bytes[i];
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
    for (std::size_t i = 0; i < kCellMemoryBytes; ++i)
        m.memory()[i] = picture[i % std::min(picture.size(), kPageBytes)];
    Renderer renderer(depth_of(state));
    (void)renderer.frame(m, {80, 50});
    std::size_t bytes = 0, next_row = 0;
    for (auto _ : state) {
        std::memmove(m.memory(), m.memory() + 160, 49 * 160);
        std::memcpy(m.memory() + 49 * 160, picture.data() + next_row * 160, 160);
        next_row = (next_row + 1) % 25;
        ++m.generation;
        bytes += renderer.frame(m, {80, 50}).size();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(FullScreenFrame)->Arg(24)->Arg(256);
BENCHMARK(FadeStep)->Arg(24)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(OneCellChange)->Arg(24)->Arg(256);
BENCHMARK(ScrollOneLine)->Arg(24)->Arg(256);
