// The scrollback ring in packed cells: a cell in one 16-bit word, its
// character's CP437 byte and its attribute; a row with a character CP437
// lacks keeps every character whole beside it, and a row with an exact colour
// keeps both layers' colours beside it, one word each (the kind in the top
// byte, the index or the RGB value below). Blocks are taken as the ring fills
// and kept; what a row keeps beside it comes and goes with the row.
#include "art_scrollback.h"

#include "cp437.h"

#include <algorithm>
#include <optional>

namespace vok {
namespace {

constexpr std::size_t kBlockCells = 32 * 1024; // 64 KiB of packed cells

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

// The CP437 byte that gives `ch` back, if there is one.
std::optional<std::uint8_t> page_byte(char32_t ch) {
    const auto byte = unicode_to_cp437(ch);
    if (byte && cp437_to_unicode(*byte) == ch) return byte;
    return std::nullopt;
}

// What a row keeps beside its cells: `words` a cell, or nothing when `wanted` is false.
template <class Word>
void keep_beside(std::unique_ptr<Word[]>& beside, bool wanted, std::size_t cells, std::size_t& rows) {
    if (wanted && !beside) {
        beside = std::make_unique<Word[]>(cells);
        ++rows;
    } else if (!wanted && beside) {
        beside.reset();
        --rows;
    }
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
            blocks_.push_back(std::make_unique<std::uint16_t[]>(block_rows_ * width_));
        if (beside_.size() < count_) {
            const std::size_t rows = std::min(capacity_, std::max<std::size_t>(256, 2 * count_));
            beside_.reserve(rows); // exactly: no more room than the ring can use
            beside_.resize(rows);
        }
    } else {
        first_ = (first_ + 1) % capacity_;
    }
    std::uint16_t* cells = blocks_[at / block_rows_].get() + at % block_rows_ * width_;
    // The packed cells first, in the same pass as the look for what the row
    // keeps beside them: most rows keep nothing, and are done in this pass.
    bool exact = false, whole = false;
    for (std::size_t i = 0; i < width_; ++i) {
        const ArtCell cell = i < row.size() ? row[i] : ArtCell{};
        const std::optional<std::uint8_t> byte = page_byte(cell.ch);
        exact = exact || cell.fg.exact() || cell.bg.exact();
        whole = whole || !byte;
        cells[i] = static_cast<std::uint16_t>(byte.value_or(0) | cell.attr << 8);
    }
    Beside& beside = beside_[at];
    keep_beside(beside.colours, exact, 2 * width_, exact_rows_);
    keep_beside(beside.characters, whole, width_, whole_rows_);
    if (!exact && !whole) return;
    for (std::size_t i = 0; i < width_; ++i) {
        const ArtCell cell = i < row.size() ? row[i] : ArtCell{};
        if (whole) beside.characters[i] = cell.ch;
        if (exact) {
            beside.colours[2 * i] = pack(cell.fg);
            beside.colours[2 * i + 1] = pack(cell.bg);
        }
    }
}

std::span<const ArtCell> ArtScrollback::row(std::size_t i) const {
    const std::size_t at = (first_ + i) % std::max<std::size_t>(count_, 1);
    shown_.resize(width_);
    if (count_ == 0) return shown_;
    const std::uint16_t* cells = blocks_[at / block_rows_].get() + at % block_rows_ * width_;
    const std::uint32_t* colours = beside_[at].colours.get();
    const char32_t* whole = beside_[at].characters.get();
    const auto& characters = cp437_characters();
    for (std::size_t c = 0; c < width_; ++c) {
        ArtCell& cell = shown_[c];
        cell.ch = whole != nullptr ? whole[c] : characters[cells[c] & 0xFF];
        cell.attr = static_cast<std::uint8_t>(cells[c] >> 8);
        cell.fg = colours != nullptr ? unpack_colour(colours[2 * c]) : ExactColour{};
        cell.bg = colours != nullptr ? unpack_colour(colours[2 * c + 1]) : ExactColour{};
    }
    return shown_;
}

std::size_t ArtScrollback::bytes_reserved() const {
    return blocks_.size() * block_rows_ * width_ * sizeof(std::uint16_t) + beside_.capacity() * sizeof(Beside) +
           exact_rows_ * 2 * width_ * sizeof(std::uint32_t) + whole_rows_ * width_ * sizeof(char32_t);
}

} // namespace vok
