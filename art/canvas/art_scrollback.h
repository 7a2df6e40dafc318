// The rows one display scrolled off the top of its canvas, oldest first: a
// ring that keeps the newest rows up to a bound and drops the oldest beyond.
// It is the canvas's sink during the display, so every row the driver
// scrolls away arrives here however many rows one write scrolls; a clear
// screen adds nothing. The bound is in cells, so wide art keeps fewer rows
// in the same memory: 10,000 rows of 80 columns.
#pragma once

#include "art_canvas.h"

#include <cstddef>
#include <span>
#include <vector>

namespace vok {

inline constexpr std::size_t kScrollbackCells = 10000 * 80;

class ArtScrollback : public ArtRowSink {
public:
    // Rows of `width` cells (clamped as the canvas clamps it), at most
    // `cells` / width of them (at least one).
    explicit ArtScrollback(int width = 80, std::size_t cells = kScrollbackCells);

    void row_scrolled_off(std::span<const ArtCell> row, bool ice_colours) override;

    int width() const { return static_cast<int>(width_); }
    std::size_t size() const { return count_; }
    // Row i, 0 the oldest kept.
    std::span<const ArtCell> row(std::size_t i) const;
    // The memory the rows take (the storage reserved for them).
    std::size_t bytes_reserved() const { return cells_.capacity() * sizeof(ArtCell); }

private:
    std::size_t width_;
    std::size_t capacity_;
    std::vector<ArtCell> cells_; // grows to capacity_ rows, then the oldest row is overwritten
    std::size_t first_ = 0;      // ring index of the oldest row
    std::size_t count_ = 0;
};

} // namespace vok
