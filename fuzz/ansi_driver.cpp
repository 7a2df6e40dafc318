// Fuzz entry for the ANSI driver: arbitrary bytes on a 25- or 50-row screen
// must keep the cursor on the screen, never touch cells below the current
// mode, never reach standard output, and give the same screen, the same rows
// scrolled off the top, bells and iCE mode whether the bytes arrive at once
// or one by one.
#include "ansi_driver.h"
#include "testing/memory_platform.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// Every row handed over, byte for byte, and the bells.
struct Sink : vok::AnsiSink {
    std::vector<std::uint8_t> rows;
    int bells = 0;
    void bell() override { ++bells; }
    void row_left_top(std::span<const vok::Cell, vok::kColumns> row) override {
        for (const vok::Cell& c : row) {
            rows.push_back(c.ch);
            rows.push_back(c.attr);
        }
    }
};

struct Screen {
    explicit Screen(int rows) {
        machine.set_rows(rows);
        driver.set_sink(&sink);
    }
    vok::MemoryPlatform platform;
    vok::Machine machine;
    Sink sink;
    vok::AnsiDriver driver{machine, platform};
};

void check_invariants(const Screen& s) {
    const auto& cur = s.machine.cursor;
    require(cur.col >= 1 && cur.col <= vok::kColumns && cur.row >= 1 && cur.row <= s.machine.rows());
    require(s.platform.stdout_bytes.empty());
    for (int row = s.machine.rows() + 1; row <= vok::kMaxRows; ++row)
        for (int col = 1; col <= vok::kColumns; ++col)
            require(s.machine.cell(col, row) == vok::Cell{});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the mode, so art seeds still start with their own bytes after it.
    const int rows = size > 0 && (data[0] & 1) ? 50 : 25;
    const std::span<const std::uint8_t> bytes(data, size);

    Screen whole(rows);
    whole.driver.feed(bytes);
    check_invariants(whole);

    Screen piecewise(rows);
    for (std::size_t i = 0; i < size; ++i) {
        piecewise.driver.feed(bytes.subspan(i, 1));
        const auto& cur = piecewise.machine.cursor;
        require(cur.col >= 1 && cur.col <= vok::kColumns && cur.row >= 1 && cur.row <= rows);
    }
    check_invariants(piecewise);

    require(whole.machine.cursor == piecewise.machine.cursor);
    require(whole.driver.attr() == piecewise.driver.attr());
    require(whole.platform.bells == 0 && piecewise.platform.bells == 0);
    require(whole.sink.bells == piecewise.sink.bells);
    require(whole.sink.rows == piecewise.sink.rows);
    require(whole.sink.rows.size() % (2 * vok::kColumns) == 0);
    require(whole.machine.bright_backgrounds == piecewise.machine.bright_backgrounds);
    require(std::memcmp(whole.machine.memory(), piecewise.machine.memory(), vok::kCellMemoryBytes) == 0);
    return 0;
}
