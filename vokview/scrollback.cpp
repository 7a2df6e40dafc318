// The scrollback ring: storage grows in steps up to the capacity, never past it.
#include "scrollback.h"

#include <algorithm>

namespace vok {
namespace {
constexpr std::size_t kFirstRows = 256;
}

void Scrollback::bell() {
    if (bell_to_ != nullptr) bell_to_->bell();
}

void Scrollback::row_left_top(std::span<const Cell, kColumns> row) {
    if (capacity_ == 0) return;
    if (count_ < capacity_) {
        // Doubles from 256 rows to 8192, then stops at the capacity: 10000, not 16384.
        if (cells_.size() == cells_.capacity())
            cells_.reserve(std::min(capacity_, std::max(kFirstRows, 2 * count_)) * kColumns);
        cells_.insert(cells_.end(), row.begin(), row.end());
        ++count_;
        return;
    }
    std::copy(row.begin(), row.end(), cells_.begin() + static_cast<std::ptrdiff_t>(first_ * kColumns));
    // The overwritten slot now holds the newest row, so the oldest is the next one.
    first_ = (first_ + 1) % capacity_;
}

// `i` must be below size(). With 10000 rows and `first_` 3, row 9998 is slot 1. The max avoids a
// remainder by zero when empty.
std::span<const Cell, kColumns> Scrollback::row(std::size_t i) const {
    const std::size_t at = (first_ + i) % std::max<std::size_t>(count_, 1);
    return std::span<const Cell, kColumns>(cells_.data() + at * kColumns, kColumns);
}

} // namespace vok
