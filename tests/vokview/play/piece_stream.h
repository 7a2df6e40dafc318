// A stream of bytes held in memory that gives at most a few bytes a read and
// cannot seek, as a slow pipe does: for the tests and the fuzz target of the
// opening of art.
#pragma once

#include "art_source.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vok::testing {

class PieceStream final : public ArtSource {
public:
    PieceStream(std::span<const std::uint8_t> bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    long read(std::span<std::uint8_t> buffer) override {
        const std::size_t n = std::min({buffer.size(), piece_, bytes_.size() - pos_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, buffer.begin());
        pos_ += n;
        return static_cast<long>(n);
    }
    bool seekable() const override { return false; }
    bool seek_from_end(std::uint32_t) override { return false; }
    bool rewind() override { return false; }
    // How many bytes it has given so far.
    std::size_t given() const { return pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t piece_;
    std::size_t pos_ = 0;
};

} // namespace vok::testing
