// What the ANSI driver's fuzz targets share: a canvas with its driver and a
// sink that keeps every row scrolled off and the bells, the screen each input
// asks for by its first byte (so art seeds still start with their own bytes
// after it), and the check that two screens came out the same.
#pragma once

#include "ansi_driver.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace fuzz {

inline void require(bool ok) {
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

// The screen the first byte picks: 25 or 50 rows of 80, 40, 132 or 1,024
// columns, the rules of the programs' screens or of art in each layout, and
// CP437, UTF-8 or Latin-1.
struct ScreenChoice {
    int width = 80;
    int rows = 25;
    vok::AnsiRules rules{};
    vok::Charset set = vok::Charset::cp437;

    static ScreenChoice of(std::span<const std::uint8_t> input) {
        constexpr int kWidths[] = {80, 40, 132, 1024};
        constexpr vok::AnsiRules kRules[] = {{false, vok::AnsiLayout::dos},
                                             {true, vok::AnsiLayout::dos},
                                             {true, vok::AnsiLayout::modern},
                                             {true, vok::AnsiLayout::by_content}};
        constexpr vok::Charset kSets[] = {vok::Charset::cp437, vok::Charset::utf8, vok::Charset::latin1,
                                          vok::Charset::utf8};
        const std::uint8_t first = input.empty() ? 0 : input[0];
        return {kWidths[(first >> 1) & 3], (first & 1) ? 50 : 25, kRules[(first >> 3) & 3], kSets[(first >> 5) & 3]};
    }
};

struct Screen {
    explicit Screen(const ScreenChoice& choice, bool fast_paths = true) : canvas(choice.width, choice.rows, &sink) {
        driver.set_rules(choice.rules);
        driver.set_charset(choice.set);
        driver.set_fast_paths(fast_paths);
    }
    Sink sink;
    vok::ArtCanvas canvas;
    vok::AnsiDriver driver{canvas, &sink};
};

inline bool on_canvas(const vok::ArtCanvas& c) {
    return c.cursor.col >= 1 && c.cursor.col <= c.width() && c.cursor.row >= 1 && c.cursor.row <= c.rows();
}

// The same cells, cursor, pen, rows scrolled off, bells, iCE mode, layout and open control string.
inline void require_same(const Screen& a, const Screen& b) {
    require(a.canvas.cursor == b.canvas.cursor);
    require(a.driver.pen() == b.driver.pen());
    require(a.sink.bells == b.sink.bells);
    require(a.sink.rows == b.sink.rows);
    require(a.canvas.ice_colours == b.canvas.ice_colours);
    require(a.driver.layout() == b.driver.layout());
    require(a.driver.open_string_bytes() == b.driver.open_string_bytes());
    for (int row = 1; row <= a.canvas.rows(); ++row)
        for (int col = 1; col <= a.canvas.width(); ++col)
            require(a.canvas.at(col, row) == b.canvas.at(col, row));
}

} // namespace fuzz
