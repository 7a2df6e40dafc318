// Whole art as a PNG: the art's cells kept resolved (a character and two
// colours each, so the cells, never the pixels, are what grows with the art),
// then drawn and written a pixel row at a time once the height is known.
// A picture of more than kMaxPngPixels is refused with a message before
// anything is written: 2^28 pixels is 23,301 rows of 80 columns at 9x16, or
// 1,820 rows of 1,024 columns.
//
// A picture of at most 256 colours, not stretched, is written with a palette
// (the colours in order of first use, top to bottom); others as 8-bit RGB.
#pragma once

#include "art_canvas.h"
#include "cell_raster.h"
#include "pixel_cell.h"
#include "png_writer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vok {

inline constexpr std::int64_t kMaxPngPixels = std::int64_t{1} << 28;

// The cells of a picture at one width, row by row.
struct PixelArt {
    int width = 80;
    std::vector<PixelCell> cells;
    std::int64_t rows() const { return width > 0 ? static_cast<std::int64_t>(cells.size()) / width : 0; }
    std::span<const PixelCell> row(std::int64_t r) const {
        return std::span(cells).subspan(static_cast<std::size_t>(r * width), static_cast<std::size_t>(width));
    }
};

// Why a picture of `columns` x `rows` cells is not written, or empty.
std::string png_refusal(int columns, std::int64_t rows, RasterOptions options);

// The canvas's sink that keeps each row as it leaves, resolved through a
// palette as it is at that moment (the canvas's, once it has one), until the
// rows would make a picture over the limit at 9 pixels a cell with the
// stretch (then it keeps no more and says so).
class PixelArtSink : public ArtRowSink {
public:
    explicit PixelArtSink(int width) { art_.width = width; }
    void set_palette(const std::array<Rgb8, 16>& palette) { palette_ = &palette; }
    void row_scrolled_off(std::span<const ArtCell> row, bool ice_colours) override;
    const PixelArt& art() const { return art_; }
    bool over_limit() const { return over_limit_; }

private:
    PixelArt art_;
    const std::array<Rgb8, 16>* palette_ = &kVgaAttributePalette;
    bool over_limit_ = false;
};

// The art drawn and written as a PNG to `out`; the error, or empty.
std::string write_png(const PixelArt& art, RasterOptions options, ByteOutput& out);

} // namespace vok
