// Fuzz entry for the ANSI driver's fast paths: arbitrary bytes, fed whole to
// a driver that takes runs of glyphs, parameters and string bytes in loops of
// their own and to one that takes every byte through its state table, under
// the rules of the programs' screens or of art in each layout, in CP437,
// Latin-1 or UTF-8, must leave the
// same canvas, cursor, pen, rows scrolled off, bells, layout, open control
// string and iCE mode.
#include "ansi_driver.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

struct Sink : vok::AnsiSink, vok::ArtRowSink {
    std::vector<vok::ArtCell> rows;
    int bells = 0;
    void bell() override { ++bells; }
    void row_scrolled_off(std::span<const vok::ArtCell> row, bool) override {
        rows.insert(rows.end(), row.begin(), row.end());
    }
};

struct Screen {
    Screen(int width, int rows, vok::AnsiRules rules, vok::Charset set, bool fast) : canvas(width, rows, &sink) {
        driver.set_rules(rules);
        driver.set_charset(set);
        driver.set_fast_paths(fast);
    }
    Sink sink;
    vok::ArtCanvas canvas;
    vok::AnsiDriver driver{canvas, &sink};
};

bool same_cells(const vok::ArtCanvas& a, const vok::ArtCanvas& b) {
    for (int row = 1; row <= a.rows(); ++row)
        for (int col = 1; col <= a.width(); ++col)
            if (!(a.at(col, row) == b.at(col, row))) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the size and the rules, so art seeds still start with their own bytes after it.
    constexpr int kWidths[] = {80, 40, 132, 1024};
    constexpr vok::AnsiRules kRules[] = {{false, vok::AnsiLayout::dos},
                                         {true, vok::AnsiLayout::dos},
                                         {true, vok::AnsiLayout::modern},
                                         {true, vok::AnsiLayout::by_content}};
    const int rows = size > 0 && (data[0] & 1) ? 50 : 25;
    const int width = kWidths[size > 0 ? (data[0] >> 1) & 3 : 0];
    const vok::AnsiRules rules = kRules[size > 0 ? (data[0] >> 3) & 3 : 0];
    constexpr vok::Charset kSets[] = {vok::Charset::cp437, vok::Charset::utf8, vok::Charset::latin1,
                                      vok::Charset::utf8};
    const vok::Charset set = kSets[size > 0 ? (data[0] >> 5) & 3 : 0];
    const std::span<const std::uint8_t> bytes(data, size);

    Screen fast(width, rows, rules, set, true);
    Screen table(width, rows, rules, set, false);
    fast.driver.feed(bytes);
    table.driver.feed(bytes);

    require(fast.canvas.cursor == table.canvas.cursor);
    require(fast.driver.pen() == table.driver.pen());
    require(fast.sink.bells == table.sink.bells);
    require(fast.sink.rows == table.sink.rows);
    require(fast.canvas.ice_colours == table.canvas.ice_colours);
    require(fast.driver.layout() == table.driver.layout());
    require(fast.driver.open_string_bytes() == table.driver.open_string_bytes());
    require(same_cells(fast.canvas, table.canvas));
    return 0;
}
