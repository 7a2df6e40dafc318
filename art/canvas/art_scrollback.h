// The rows one display scrolled off the top of its canvas, oldest first: a
// ring that keeps the newest rows up to a bound and drops the oldest beyond.
// It is the canvas's sink during the display, so every row the driver
// scrolls away arrives here however many rows one write scrolls; a clear
// screen adds nothing. The bound is in cells, so wide art keeps fewer rows
// in the same memory: 10,000 rows of 80 columns.
//
// Most art is characters of CP437 without exact colours, so a row is kept in
// two bytes a cell (the character's CP437 byte and the attribute); only a row
// with a character CP437 lacks keeps four bytes a cell more for its
// characters, and only a row with an exact colour four bytes more for each
// of its layers. The rows are kept in blocks taken as the ring fills, so it
// never holds two copies of itself as a growing vector would.
#pragma once

#include "art_canvas.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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
    // Row i, 0 the oldest kept, as cells: valid until the next call or the
    // next row that arrives (one row is read at a time).
    std::span<const ArtCell> row(std::size_t i) const;
    // The memory the rows take: every block and the exact colours of the rows that have them.
    std::size_t bytes_reserved() const;

private:
    std::size_t width_;
    std::size_t capacity_; // rows
    std::size_t block_rows_;
    std::vector<std::unique_ptr<std::uint16_t[]>> blocks_; // the packed cells, block_rows_ rows each
    // Per ring row, what it keeps beside its cells: both layers' exact
    // colours, packed, two words a cell, and its characters whole; each only
    // where the row needs it.
    struct Beside {
        std::unique_ptr<std::uint32_t[]> colours;
        std::unique_ptr<char32_t[]> characters;
    };
    std::vector<Beside> beside_;
    std::size_t exact_rows_ = 0, whole_rows_ = 0;
    std::size_t first_ = 0; // ring index of the oldest row
    std::size_t count_ = 0;
    mutable std::vector<ArtCell> shown_; // the row last read
};

} // namespace vok
