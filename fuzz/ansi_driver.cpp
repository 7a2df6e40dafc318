// Fuzz entry for the ANSI driver: arbitrary bytes on a canvas of 25 or 50
// rows and 40, 80, 132 or 1,024 columns, under the rules of the programs'
// screens or of art in each layout, in CP437, Latin-1 or UTF-8, must keep the cursor on the canvas and
// give the same canvas, the same rows scrolled off the top, bells, pen,
// layout, open control string and iCE mode whether the bytes arrive at once
// or one by one.
#include "ansi_driver.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// Every row handed over, cell by cell, and the bells.
struct Sink : vok::AnsiSink, vok::ArtRowSink {
    std::vector<vok::ArtCell> rows;
    int bells = 0;
    void bell() override { ++bells; }
    void row_scrolled_off(std::span<const vok::ArtCell> row, bool) override {
        rows.insert(rows.end(), row.begin(), row.end());
    }
};

struct Screen {
    Screen(int width, int rows, vok::AnsiRules rules, vok::Charset set) : canvas(width, rows, &sink) {
        driver.set_rules(rules);
        driver.set_charset(set);
    }
    Sink sink;
    vok::ArtCanvas canvas;
    vok::AnsiDriver driver{canvas, &sink};
};

bool on_canvas(const vok::ArtCanvas& c) {
    return c.cursor.col >= 1 && c.cursor.col <= c.width() && c.cursor.row >= 1 && c.cursor.row <= c.rows();
}

bool same_cells(const vok::ArtCanvas& a, const vok::ArtCanvas& b) {
    for (int row = 1; row <= a.rows(); ++row)
        for (int col = 1; col <= a.width(); ++col)
            if (!(a.at(col, row) == b.at(col, row))) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the size, so art seeds still start with their own bytes after it.
    constexpr int kWidths[] = {80, 40, 132, 1024};
    const int rows = size > 0 && (data[0] & 1) ? 50 : 25;
    const int width = kWidths[size > 0 ? (data[0] >> 1) & 3 : 0];
    constexpr vok::AnsiRules kRules[] = {{false, vok::AnsiLayout::dos},
                                         {true, vok::AnsiLayout::dos},
                                         {true, vok::AnsiLayout::modern},
                                         {true, vok::AnsiLayout::by_content}};
    const vok::AnsiRules rules = kRules[size > 0 ? (data[0] >> 3) & 3 : 0];
    constexpr vok::Charset kSets[] = {vok::Charset::cp437, vok::Charset::utf8, vok::Charset::latin1,
                                      vok::Charset::utf8};
    const vok::Charset set = kSets[size > 0 ? (data[0] >> 5) & 3 : 0];
    const std::span<const std::uint8_t> bytes(data, size);

    Screen whole(width, rows, rules, set);
    whole.driver.feed(bytes);
    require(on_canvas(whole.canvas));

    Screen piecewise(width, rows, rules, set);
    for (std::size_t i = 0; i < size; ++i) {
        piecewise.driver.feed(bytes.subspan(i, 1));
        require(on_canvas(piecewise.canvas));
    }

    require(whole.canvas.cursor == piecewise.canvas.cursor);
    require(whole.driver.pen() == piecewise.driver.pen());
    require(whole.sink.bells == piecewise.sink.bells);
    require(whole.sink.rows == piecewise.sink.rows);
    require(whole.sink.rows.size() % static_cast<std::size_t>(width) == 0);
    require(whole.canvas.ice_colours == piecewise.canvas.ice_colours);
    require(whole.driver.layout() == piecewise.driver.layout());
    require(whole.driver.open_string_bytes() == piecewise.driver.open_string_bytes());
    require(same_cells(whole.canvas, piecewise.canvas));
    return 0;
}
