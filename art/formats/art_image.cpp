// The cell cursor's growth and limit, and the 6-bit palette reading.
#include "art_image.h"

#include <algorithm>

namespace vok {

// Builds pictures in one growing vector, where a cell's index is row * width + column. put and
// move_to steer the cursor through it, and finish moves the storage into the image, so it must
// come last. Palette entries without all three of their bytes stay at their default.
ArtPalette palette_from_6bit(std::span<const std::uint8_t> bytes) {
    ArtPalette palette{};
    for (std::size_t i = 0; i < palette.size() && 3 * i + 2 < bytes.size(); ++i)
        palette[i] = to_rgb8({bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]});
    return palette;
}

bool CellCursor::put(const ArtCell& cell) {
    const std::size_t at = row_ * static_cast<std::size_t>(width_) + column_;
    if (at >= kMaxArtCells) {
        cut_ = true;
        return false;
    }
    if (at == cells_.size())
        cells_.push_back(cell);
    else {
        // After a move past the end the skipped cells are filled with default ones: with 80 cells
        // stored, index 160 grows the vector to 161.
        if (at > cells_.size()) cells_.resize(at + 1);
        cells_[at] = cell;
    }
    if (++column_ == static_cast<std::size_t>(width_)) {
        column_ = 0;
        ++row_;
    }
    return true;
}

bool CellCursor::move_to(std::size_t row, std::size_t column) {
    if (column >= static_cast<std::size_t>(width_) || row >= kMaxArtCells / static_cast<std::size_t>(width_)) {
        // Only a row past the limit counts as cut; a column outside the width is just refused.
        cut_ = cut_ || column < static_cast<std::size_t>(width_);
        return false;
    }
    row_ = row;
    column_ = column;
    return true;
}

void CellCursor::reserve(std::size_t cells) {
    // Whole rows, so that finishing the last row does not grow the storage again.
    const auto width = static_cast<std::size_t>(width_);
    cells_.reserve((std::min(cells, kMaxArtCells) + width - 1) / width * width);
}

void CellCursor::finish(ArtImage& image) {
    const auto width = static_cast<std::size_t>(width_);
    // Rounds up to whole rows, as rows() and row() expect: 81 cells at width 80 become 160.
    cells_.resize((cells_.size() + width - 1) / width * width);
    image.width = width_;
    image.cells = std::move(cells_);
    image.cut = cut_;
}

void put_cell_pairs(CellCursor& cursor, std::span<const std::uint8_t> pairs, const ByteCharacters& characters) {
    cursor.reserve(pairs.size() / 2);
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (!cursor.put({characters[pairs[i]], pairs[i + 1]})) return;
}

} // namespace vok
