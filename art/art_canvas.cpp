// The canvas's screen part as one vector of rows; a row leaving the top goes
// to the sink before the rows below move up over it.
#include "art_canvas.h"

#include "cell_look.h"

#include <algorithm>

namespace vok {

// Keeps the screen as rows in order, row 1 at the front of cells_. put_row fills it from the top,
// and rows reach the sink either one at a time through scroll_up or together in flush. Sizes are
// clamped before cells_ is sized from them, so there is at least one cell.
ArtCanvas::ArtCanvas(int width, int rows, ArtRowSink* sink)
    : width_(std::clamp(width, 1, kArtMaxWidth)), rows_(std::max(rows, 1)), sink_(sink),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(rows_)) {}

void ArtCanvas::set_rows(int rows) {
    rows_ = std::max(rows, 1);
    cells_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(rows_));
    cursor.row = std::min(cursor.row, rows_);
}

void ArtCanvas::scroll_up(ArtCell blank) {
    const auto width = static_cast<std::ptrdiff_t>(width_);
    // The sink must get row 1 before the copy below overwrites it.
    if (sink_ != nullptr) sink_->row_left_top(row(1), ice_colours);
    std::copy(cells_.begin() + width, cells_.end(), cells_.begin());
    std::fill(cells_.end() - width, cells_.end(), blank);
}

void ArtCanvas::clear(ArtCell blank) { std::fill(cells_.begin(), cells_.end(), blank); }

void ArtCanvas::put_row(std::span<const ArtCell> cells) {
    if (below_) scroll_up();
    below_ = false;
    const std::span<ArtCell> to = row(cursor.row);
    const std::size_t n = std::min(cells.size(), to.size());
    std::copy_n(cells.begin(), n, to.begin());
    std::fill(to.begin() + static_cast<std::ptrdiff_t>(n), to.end(), ArtCell{});
    cursor.col = 1;
    // The scroll is put off: with 25 rows, the 25th call only sets below_, and the 26th scrolls
    // first.
    if (cursor.row < rows_)
        ++cursor.row;
    else
        below_ = true;
}

void ArtCanvas::flush() {
    const int last = last_shown_row();
    if (sink_ != nullptr)
        for (int r = 1; r <= last; ++r)
            sink_->row_left_top(row(r), ice_colours);
    clear();
    cursor = {1, 1};
    below_ = false;
}

int ArtCanvas::last_shown_row() const {
    for (int r = rows_; r > 0; --r)
        for (const ArtCell& cell : row(r)) {
            const CellLook look = look_of(cell, ice_colours);
            // Without a visible foreground, a cell still counts when the palette gives it a
            // non-black background.
            if (look.shows_fg || look.bg_rgb(palette) != Rgb8{}) return r;
        }
    return 0;
}

} // namespace vok
