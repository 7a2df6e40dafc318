// The art canvas: art of any width (1 to 1,024 columns) as rows of ArtCell,
// apart from the emulated PC's 80-column text page. It has a screen part of a
// fixed height that the ANSI driver or a format loader draws on, with a
// cursor; a row that leaves the top of the screen part is handed to the
// canvas's sink at once and is gone from the canvas (the display's
// scroll-back keeps a bounded ring of them, --print writes them out and
// forgets them), so the canvas's memory never grows with the art.
//
//     ArtCanvas canvas(132, 25, &sink); // width, screen rows, where rows go
//     canvas.palette = my_palette;      // formats with a palette of their own
//     canvas.ice_colours = true;        // bit 7 of an attribute: bright background
//     canvas.put_row(cells);            // a loader's row at the cursor's row, then the cursor down
//     canvas.flush();                   // the end: the rows down to the last that shows anything go to the sink
//
// A format with whole rows calls put_row for each; the ANSI driver writes
// cells at the cursor and calls scroll_up when it moves off the bottom.
#pragma once

#include "art_cell.h"
#include "colour.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vok {

inline constexpr int kArtMaxWidth = 1024;

// The 16 attribute colours in the order an attribute numbers them (blue is 1,
// red is 4), as the VGA shows them.
inline constexpr std::array<Rgb8, 16> kVgaAttributePalette = [] {
    std::array<Rgb8, 16> t{};
    for (std::size_t pc = 0; pc < 16; ++pc)
        t[pc] = kVgaBasicPalette[(pc & 8) | kPcAnsiColourSwap[pc & 7]];
    return t;
}();

// A place on the canvas's screen part, 1-based.
struct ArtPos {
    int col = 1;
    int row = 1;
    constexpr bool operator==(const ArtPos&) const = default;
};

// Where the rows that leave the canvas go. Both methods may be left as they are.
class ArtRowSink {
public:
    virtual ~ArtRowSink() = default;
    // `row` has the canvas's width; `ice_colours` is the canvas's iCE mode as
    // the row leaves (a sink that shows it later decides what a later switch means).
    virtual void row_scrolled_off(std::span<const ArtCell> row, bool ice_colours) {
        (void)row;
        (void)ice_colours;
    }
};

// Every cell of `cells` becomes `value`, one wide store a cell.
void fill_cells(std::span<ArtCell> cells, ArtCell value);

class ArtCanvas {
public:
    // `width` is clamped to 1..kArtMaxWidth, `rows` to at least 1.
    explicit ArtCanvas(int width = 80, int rows = 25, ArtRowSink* sink = nullptr);

    int width() const { return width_; }
    int rows() const { return rows_; }
    // A new height for the screen part; the rows below the new height are
    // dropped, new ones are blank. The cursor stays inside.
    void set_rows(int rows);

    // 1-based, inside the screen part.
    ArtCell& at(int col, int row) { return cells_[index(col, row)]; }
    const ArtCell& at(int col, int row) const { return cells_[index(col, row)]; }
    std::span<ArtCell> row(int row) { return {cells_.data() + index(1, row), static_cast<std::size_t>(width_)}; }
    std::span<const ArtCell> row(int row) const {
        return {cells_.data() + index(1, row), static_cast<std::size_t>(width_)};
    }

    // The top row to the sink, every other row up by one, `blank` in the last.
    void scroll_up(ArtCell blank = {});
    // Every cell `blank`; no row goes to the sink.
    void clear(ArtCell blank = {});
    // `cells` (cut at the width, blanks after a shorter row) on the cursor's
    // row, then the cursor to column 1 of the next; after the last row the
    // next put_row first scrolls the screen up.
    void put_row(std::span<const ArtCell> cells);
    // The end of the art: the screen's rows down to the last one that shows
    // anything go to the sink, and the screen is cleared.
    void flush();
    // The last row (1-based) that shows anything, 0 when none does.
    int last_shown_row() const;

    ArtPos cursor{1, 1}; // 1-based, the driver's and a loader's
    bool ice_colours = false;
    std::array<Rgb8, 16> palette = kVgaAttributePalette; // by attribute colour number

private:
    // The screen's rows are a ring: row 1 is stored at first_, so a scroll
    // moves no cells.
    std::size_t index(int col, int row) const {
        int at = first_ + row - 1;
        if (at >= rows_) at -= rows_;
        return static_cast<std::size_t>(at) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(col - 1);
    }

    int width_;
    int rows_;
    ArtRowSink* sink_;
    std::vector<ArtCell> cells_;
    int first_ = 0;      // where row 1 is stored
    bool below_ = false; // put_row filled the last row: the next one scrolls first
};

} // namespace vok
