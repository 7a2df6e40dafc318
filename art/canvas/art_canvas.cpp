// The canvas's screen part as a ring of rows in one vector; a row leaving the
// top goes to the sink, then becomes the blank bottom row.
#include "art_canvas.h"

#include "cell_look.h"

#include <algorithm>
#include <cstring>

namespace vok {

// Keeps the screen as a ring of rows, so a scroll blanks one row and moves first_ instead of
// moving cells. Loaders' rows enter through put_row and leave through scroll_up or flush, in
// screen order. Code here reaches single rows through row(), which maps them by first_.
ArtCanvas::ArtCanvas(int width, int rows, ArtRowSink* sink)
    : width_(std::clamp(width, 1, kArtMaxWidth)), rows_(std::max(rows, 1)), sink_(sink),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(rows_)) {}

void ArtCanvas::set_rows(int rows) {
    // Row 1 first again, so the rows kept are those at the top.
    std::rotate(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(index(1, 1)), cells_.end());
    // Reset only after the rotation, which needs the old start: with first_ 3 and width 80 it
    // brings cell 240 to the front.
    first_ = 0;
    rows_ = std::max(rows, 1);
    cells_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(rows_));
    cursor.row = std::min(cursor.row, rows_);
}

void fill_cells(std::span<ArtCell> cells, ArtCell value) {
    char* const out = reinterpret_cast<char*>(cells.data());
    for (std::size_t i = 0; i < cells.size(); ++i)
        std::memcpy(out + i * sizeof(ArtCell), &value, sizeof(ArtCell));
}

void ArtCanvas::scroll_up(ArtCell blank) {
    const std::span<ArtCell> top = row(1);
    // The span views the ring's own storage, blanked next, so a sink that keeps the row must copy
    // it.
    if (sink_ != nullptr) sink_->row_scrolled_off(top, ice_colours);
    fill_cells(top, blank);
    // The old top slot becomes the last row: with 25 rows, first_ goes 0 to 1 and row 25 wraps to
    // slot 0.
    first_ = first_ + 1 < rows_ ? first_ + 1 : 0;
}

void ArtCanvas::clear(ArtCell blank) { fill_cells(cells_, blank); }

void ArtCanvas::put_row(std::span<const ArtCell> cells) {
    if (below_) scroll_up();
    below_ = false;
    const std::span<ArtCell> to = row(cursor.row);
    const std::size_t n = std::min(cells.size(), to.size());
    std::copy_n(cells.begin(), n, to.begin());
    fill_cells(to.subspan(n), ArtCell{});
    cursor.col = 1;
    if (cursor.row < rows_)
        ++cursor.row;
    else
        below_ = true;
}

void ArtCanvas::flush() {
    // Found before the clear; blank rows above it are sent too, those below are not.
    const int last = last_shown_row();
    if (sink_ != nullptr)
        for (int r = 1; r <= last; ++r)
            sink_->row_scrolled_off(row(r), ice_colours);
    clear();
    cursor = {1, 1};
    below_ = false;
}

int ArtCanvas::last_shown_row() const {
    for (int r = rows_; r > 0; --r)
        for (const ArtCell& cell : row(r)) {
            const CellLook look = look_of(cell, ice_colours);
            if (look.shows_fg || look.bg_rgb(palette) != Rgb8{}) return r;
        }
    return 0;
}

} // namespace vok
