// The scrollback ring: storage grows in steps up to the capacity, never past it.
#include "art_scrollback.h"

#include <algorithm>

namespace vok {
namespace {
constexpr std::size_t kFirstRows = 256;
}

ArtScrollback::ArtScrollback(int width, std::size_t cells)
    : width_(static_cast<std::size_t>(std::clamp(width, 1, kArtMaxWidth))),
      capacity_(std::max<std::size_t>(cells / width_, 1)) {}

void ArtScrollback::row_scrolled_off(std::span<const ArtCell> row, bool) {
    row = row.first(std::min(row.size(), width_));
    if (count_ < capacity_) {
        if (cells_.size() == cells_.capacity())
            cells_.reserve(std::min(capacity_, std::max(kFirstRows, 2 * count_)) * width_);
        cells_.insert(cells_.end(), row.begin(), row.end());
        cells_.resize((count_ + 1) * width_);
        ++count_;
        return;
    }
    const auto at = cells_.begin() + static_cast<std::ptrdiff_t>(first_ * width_);
    std::fill(std::copy(row.begin(), row.end(), at), at + static_cast<std::ptrdiff_t>(width_), ArtCell{});
    first_ = (first_ + 1) % capacity_;
}

std::span<const ArtCell> ArtScrollback::row(std::size_t i) const {
    const std::size_t at = (first_ + i) % std::max<std::size_t>(count_, 1);
    return {cells_.data() + at * width_, width_};
}

} // namespace vok
