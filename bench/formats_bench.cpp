// Load time of each art format per MB of file (bytes/s as Google Benchmark
// reports it), on the real files of tests/fixtures/format-art: each picture
// loader over its file, the PCBoard and Avatar filters over theirs. The ANSI
// driver's own figure on the ANSI corpus is ansi_driver_bench's. And the
// memory of the largest picture: the bytes of its cells.
#include "art_format.h"
#include "art_loaders.h"
#include "text_filter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace vok;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> slurp(const std::string& name) {
    std::ifstream in(fs::path(VOK_SOURCE_DIR) / "tests/fixtures/format-art" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Picture(benchmark::State& state, const std::string& name) {
    const auto file = slurp(name);
    ByteSpanSource source(file);
    const ArtTrailer trailer = read_art_trailer(source);
    std::size_t cells = 0;
    for (auto _ : state) {
        const FormatChoice choice = choose_format(std::span(file).first(16), trailer.fields, name);
        const ArtLoad load = load_picture(choice, art_before_trailer(file, trailer.bytes));
        cells = load.image.cells.size();
        benchmark::DoNotOptimize(load.image.cells.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.counters["cell_bytes"] = static_cast<double>(cells * sizeof(ArtCell));
}

void Text(benchmark::State& state, const std::string& name) {
    const auto file = slurp(name);
    const FormatChoice choice = choose_format(std::span(file).first(16), std::nullopt, name);
    std::string out;
    for (auto _ : state) {
        out.clear();
        ArtTextFilter filter(choice.format);
        filter.feed(file, out);
        filter.finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

// The largest picture the loaders keep: the cell limit reached by one run of
// a compressed XBin 1,024 columns wide.
void LargestPicture(benchmark::State& state) {
    std::vector<std::uint8_t> xbin = {'X', 'B', 'I', 'N', 0x1A, 0x00, 0x04, 0xFF, 0xFF, 16, 0x04};
    for (int i = 0; i < 70000; ++i)
        xbin.insert(xbin.end(), {0xFF, 'x', 0x1E});
    std::size_t cells = 0;
    for (auto _ : state) {
        const ArtLoad load = load_xbin(xbin);
        cells = load.image.cells.size();
        benchmark::DoNotOptimize(load.image.cells.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xbin.size()));
    state.counters["cell_bytes"] = static_cast<double>(cells * sizeof(ArtCell));
}

} // namespace

BENCHMARK_CAPTURE(Picture, bin, std::string("joint.bin"));
BENCHMARK_CAPTURE(Picture, xbin_raw, std::string("AVG-LARA.xb"));
BENCHMARK_CAPTURE(Picture, xbin_compressed, std::string("om-nouchka2.xb"));
BENCHMARK_CAPTURE(Picture, adf, std::string("bs-alove.adf"));
BENCHMARK_CAPTURE(Picture, tundra, std::string("bs-alove.tnd"));
BENCHMARK_CAPTURE(Text, pcboard, std::string("bs-alove.pcb"));
BENCHMARK_CAPTURE(Text, avatar, std::string("wild1.avt"));
BENCHMARK(LargestPicture);
