// The scrollback ring in packed cells: the character in the low 21 bits and
// the attribute above them; an exact colour in one word, its kind in the top
// byte and the index or the RGB value below. Blocks are taken as the ring
// fills and kept; a row's exact colours come and go with the row.
#include "art_scrollback.h"

#include <algorithm>

namespace vok {
namespace {

constexpr std::size_t kBlockCells = 16 * 1024; // 64 KiB of packed cells
constexpr int kAttrShift = 21;
constexpr std::uint32_t kCharMask = (1u << kAttrShift) - 1;

constexpr std::uint32_t pack(const ArtCell& c) {
    return (static_cast<std::uint32_t>(c.ch) & kCharMask) | static_cast<std::uint32_t>(c.attr) << kAttrShift;
}

constexpr std::uint32_t pack(const ExactColour& c) {
    const std::uint32_t rgb =
        static_cast<std::uint32_t>(c.rgb.r) << 16 | static_cast<std::uint32_t>(c.rgb.g) << 8 | c.rgb.b;
    return static_cast<std::uint32_t>(c.kind) << 24 | (c.kind == ExactColour::Kind::indexed ? c.index : rgb);
}

constexpr ExactColour unpack_colour(std::uint32_t word) {
    switch (static_cast<ExactColour::Kind>(word >> 24)) {
    case ExactColour::Kind::indexed: return ExactColour::of_index(static_cast<std::uint8_t>(word));
    case ExactColour::Kind::rgb:
        return ExactColour::of_rgb({static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                                    static_cast<std::uint8_t>(word)});
    case ExactColour::Kind::none: break;
    }
    return {};
}

} // namespace

ArtScrollback::ArtScrollback(int width, std::size_t cells)
    : width_(static_cast<std::size_t>(std::clamp(width, 1, kArtMaxWidth))),
      capacity_(std::max<std::size_t>(cells / width_, 1)),
      block_rows_(std::clamp<std::size_t>(kBlockCells / width_, 1, capacity_)) {}

void ArtScrollback::row_scrolled_off(std::span<const ArtCell> row, bool) {
    row = row.first(std::min(row.size(), width_));
    std::size_t at = first_;
    if (count_ < capacity_) {
        at = count_++;
        if (at / block_rows_ == blocks_.size())
            blocks_.push_back(std::make_unique<std::uint32_t[]>(block_rows_ * width_));
        if (exact_.size() < count_) exact_.resize(std::min(capacity_, std::max<std::size_t>(256, 2 * count_)));
    } else {
        first_ = (first_ + 1) % capacity_;
    }
    std::uint32_t* cells = blocks_[at / block_rows_].get() + at % block_rows_ * width_;
    const bool exact =
        std::any_of(row.begin(), row.end(), [](const ArtCell& c) { return c.fg.exact() || c.bg.exact(); });
    auto& colours = exact_[at];
    if (exact && !colours) {
        colours = std::make_unique<std::uint32_t[]>(2 * width_);
        ++exact_rows_;
    } else if (!exact && colours) {
        colours.reset();
        --exact_rows_;
    }
    for (std::size_t i = 0; i < width_; ++i) {
        const ArtCell cell = i < row.size() ? row[i] : ArtCell{};
        cells[i] = pack(cell);
        if (exact) {
            colours[2 * i] = pack(cell.fg);
            colours[2 * i + 1] = pack(cell.bg);
        }
    }
}

std::span<const ArtCell> ArtScrollback::row(std::size_t i) const {
    const std::size_t at = (first_ + i) % std::max<std::size_t>(count_, 1);
    shown_.resize(width_);
    if (count_ == 0) return shown_;
    const std::uint32_t* cells = blocks_[at / block_rows_].get() + at % block_rows_ * width_;
    const std::uint32_t* colours = exact_[at].get();
    for (std::size_t c = 0; c < width_; ++c) {
        ArtCell& cell = shown_[c];
        cell.ch = cells[c] & kCharMask;
        cell.attr = static_cast<std::uint8_t>(cells[c] >> kAttrShift);
        cell.fg = colours != nullptr ? unpack_colour(colours[2 * c]) : ExactColour{};
        cell.bg = colours != nullptr ? unpack_colour(colours[2 * c + 1]) : ExactColour{};
    }
    return shown_;
}

std::size_t ArtScrollback::bytes_reserved() const {
    return blocks_.size() * block_rows_ * width_ * sizeof(std::uint32_t) + exact_.capacity() * sizeof(exact_[0]) +
           exact_rows_ * 2 * width_ * sizeof(std::uint32_t);
}

} // namespace vok
