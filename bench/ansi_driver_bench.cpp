// The ANSI driver's throughput on the whole test-art corpus (MB/s), beside
// libvterm's on the same bytes: each file fed whole to a fresh 80x25 screen,
// the driver with the display's scrollback as its sink and libvterm with a
// scrollback callback that copies each row, both taking the bytes as 8-bit
// characters. And the memory a full 10,000-row scrollback of 80 columns takes.
#include "ansi_driver.h"
#include "art_scrollback.h"

#include <benchmark/benchmark.h>
#include <vterm.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace vok;
namespace fs = std::filesystem;

namespace {

// Measures two terminal emulators on the same art files, and the memory of a filled scrollback.
// The two corpus benchmarks load the files before timing starts, then build a new screen and
// history for each file in every pass, so nothing carries over from one file to the next. Both
// report bytes processed and the rows scrolled off, which lets a reader check that they did
// comparable work.
std::vector<std::string> corpus() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(fs::path(VOK_SOURCE_DIR) / "tests/fixtures/test-art")) {
        const std::string name = e.path().filename().string();
        // Licence texts and the notice lie beside the art and are not part of the workload.
        if (name.rfind("LICENSE", 0) == 0 || name == "NOTICE") continue;
        std::ifstream in(e.path(), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

std::size_t total_bytes(const std::vector<std::string>& files) {
    std::size_t n = 0;
    for (const auto& f : files)
        n += f.size();
    return n;
}

void DriverOnCorpus(benchmark::State& state) {
    const auto files = corpus();
    std::size_t rows = 0;
    for (auto _ : state) {
        for (const auto& f : files) {
            // Declared before the canvas, which is given its address, so the history is destroyed
            // after it.
            ArtScrollback history;
            ArtCanvas canvas(80, 25, &history);
            AnsiDriver driver(canvas);
            driver.feed({reinterpret_cast<const std::uint8_t*>(f.data()), f.size()});
            rows += history.size();
            benchmark::DoNotOptimize(&canvas.at(1, 1));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_bytes(files)));
    // The rows add up over all the passes, so dividing by the iterations gives the count for one
    // pass over the corpus.
    state.counters["rows_scrolled_per_pass"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}

// Stands in for ArtScrollback on the libvterm side, so that both benchmarks pay for storing the
// rows that scroll off.
struct VtermScrollback {
    std::vector<VTermScreenCell> cells;
    std::size_t rows = 0;
};

void LibvtermOnCorpus(benchmark::State& state) {
    const auto files = corpus();
    std::size_t rows = 0;
    // libvterm keeps the pointer to this table, not a copy, so the table lives outside the loop
    // and outlasts each screen.
    VTermScreenCallbacks callbacks{};
    callbacks.sb_pushline = [](int cols, const VTermScreenCell* cells, void* user) {
        auto* sb = static_cast<VtermScrollback*>(user);
        sb->cells.insert(sb->cells.end(), cells, cells + cols);
        ++sb->rows;
        // A nonzero result tells libvterm that the row was taken.
        return 1;
    };
    for (auto _ : state) {
        for (const auto& f : files) {
            // libvterm takes rows before columns, the reverse of ArtCanvas(80, 25) above.
            VTerm* vt = vterm_new(25, 80);
            vterm_set_utf8(vt, 0);
            VTermScreen* screen = vterm_obtain_screen(vt);
            VtermScrollback sb;
            vterm_screen_set_callbacks(screen, &callbacks, &sb);
            vterm_screen_reset(screen, 1);
            vterm_input_write(vt, f.data(), f.size());
            vterm_screen_flush_damage(screen);
            rows += sb.rows;
            // Frees the screen as well, which belongs to the terminal.
            vterm_free(vt);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_bytes(files)));
    state.counters["rows_scrolled_per_pass"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}

// Ten thousand rows into a fresh scrollback, then one more past its capacity.
void ScrollbackOf10000Rows(benchmark::State& state) {
    constexpr std::size_t kScrollbackRows = kScrollbackCells / 80;
    std::array<ArtCell, 80> row{};
    std::size_t bytes = 0;
    for (auto _ : state) {
        ArtScrollback history;
        // The bound is inclusive: with room for 10,000 rows, i runs from 0 to 10,000 and the last
        // push meets a full scrollback.
        for (std::size_t i = 0; i <= kScrollbackRows; ++i) {
            // The first character goes through A to Z and starts again at i = 26, so neighbouring
            // rows differ.
            row[0].ch = static_cast<char32_t>(U'A' + i % 26);
            history.row_scrolled_off(row, false);
        }
        // Overwritten in each pass, so the counters show the last pass, not a sum.
        bytes = history.bytes_reserved();
        benchmark::DoNotOptimize(history.row(0).data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytes_per_row"] = static_cast<double>(bytes) / static_cast<double>(kScrollbackRows);
    // Counts the extra row too, since it is pushed within the timed loop.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (kScrollbackRows + 1)));
}

} // namespace

BENCHMARK(DriverOnCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(LibvtermOnCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollbackOf10000Rows)->Unit(benchmark::kMillisecond);
