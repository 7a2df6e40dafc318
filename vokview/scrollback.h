// The rows one file display scrolled off the top of the screen, oldest first:
// a ring of 80-cell rows that keeps the newest kScrollbackRows and drops the
// oldest beyond. It is the ANSI driver's sink during the display, so every
// row the driver scrolls away arrives here however many rows one write
// scrolls; a clear screen adds nothing.
#pragma once

#include "ansi_driver.h"
#include "platform.h"

#include <cstddef>
#include <span>
#include <vector>

namespace vok {

inline constexpr std::size_t kScrollbackRows = 10000;

class Scrollback : public AnsiSink {
public:
    // The bell goes to `bell_to`; without one it is not heard.
    explicit Scrollback(Platform* bell_to = nullptr, std::size_t capacity = kScrollbackRows)
        : bell_to_(bell_to), capacity_(capacity) {}

    void bell() override;
    void row_left_top(std::span<const Cell, kColumns> row) override;

    std::size_t size() const { return count_; }
    // Row i, 0 the oldest kept.
    std::span<const Cell, kColumns> row(std::size_t i) const;
    // The memory the rows take (the storage reserved for them).
    std::size_t bytes_reserved() const { return cells_.capacity() * sizeof(Cell); }

private:
    Platform* bell_to_;
    std::size_t capacity_;
    std::vector<Cell> cells_; // grows to capacity_ rows, then the oldest row is overwritten
    std::size_t first_ = 0;   // ring index of the oldest row
    std::size_t count_ = 0;
};

} // namespace vok
