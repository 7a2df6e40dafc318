// What the picture view sends for one 80x25 window: each file of the test
// art drawn onto an 80x25 screen by the ANSI driver, its last screen made
// the picture, and the bytes of the kitty command (PNG payload, placed over
// 80x25 cells) and of the sixel image at 8x16 pixels a cell (640x400), as
// the mean, the least and the most over the files, with the time it takes.
#include "ansi_driver.h"
#include "machine/machine.h"
#include "terminal/picture_view.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace vok;
namespace fs = std::filesystem;

namespace {

std::vector<ArtCanvas> screens() {
    std::vector<ArtCanvas> out;
    for (const auto& e : fs::directory_iterator(fs::path(VOK_SOURCE_DIR) / "tests/fixtures/test-art")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("LICENSE", 0) == 0 || name == "NOTICE") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ArtCanvas& canvas = out.emplace_back(80, 25);
        AnsiDriver driver(canvas);
        driver.feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }
    return out;
}

void PictureBytes(benchmark::State& state) {
    const auto protocol = static_cast<PictureProtocol>(state.range(0));
    std::vector<ArtCanvas> canvases = screens();
    const Machine machine;
    const PictureBox box{0, 25, 80, 1, 0, 0};
    std::vector<std::size_t> sizes;
    for (auto _ : state) {
        sizes.clear();
        for (ArtCanvas& canvas : canvases) {
            ArtWindow window{&canvas};
            const std::string bytes = picture_bytes(window_picture(Frame(machine, &window, true), box), protocol, box);
            sizes.push_back(bytes.size());
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    std::size_t total = 0;
    for (std::size_t n : sizes)
        total += n;
    state.counters["files"] = static_cast<double>(sizes.size());
    state.counters["mean_bytes"] = static_cast<double>(total) / static_cast<double>(sizes.size());
    state.counters["least_bytes"] = static_cast<double>(*std::min_element(sizes.begin(), sizes.end()));
    state.counters["most_bytes"] = static_cast<double>(*std::max_element(sizes.begin(), sizes.end()));
    state.SetLabel(protocol == PictureProtocol::kitty ? "kitty" : "sixel");
}

} // namespace

BENCHMARK(PictureBytes)
    ->Arg(static_cast<int>(PictureProtocol::kitty))
    ->Arg(static_cast<int>(PictureProtocol::sixel))
    ->Unit(benchmark::kMillisecond);
