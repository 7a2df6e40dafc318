// Cells into pixel rows: every cell a glyph of the VGA 8x16 font in its two
// colours, 8 or 9 pixels wide, 16 rows high. With 9-pixel letter spacing the
// ninth column is the background, except for the line-drawing characters
// that CP437 has at 0xC0-0xDF (└ ┴ ┬ ├ ─ ┼ ... █ ▄ ▌ ▐ ▀), which repeat their
// eighth column there, as the VGA does, so their lines and blocks join.
//
// The legacy aspect ratio stretches the rows as a VGA's 400 lines filled a
// 4:3 screen: 640x400 (8-pixel cells) to 640x480, a factor of 6/5, and
// 720x400 (9-pixel cells) to 720x540, 27/20. The stretch is an area
// average: each output row covers 5/6 (or 20/27) of an input row's height,
// and its colour is the mean of the input rows under it weighted by how much
// of each it covers (rounded to nearest). At 6/5, five input rows a, b, c, d,
// e give six rows: a, (a+4b)/5, (2b+3c)/5, (3c+2d)/5, (4d+e)/5, e; a last
// output row that the input covers only in part is the average of what it
// covers. Runs of one colour keep it exactly.
#pragma once

#include "pixel_cell.h"
#include "vga_font.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vok {

inline constexpr int kGlyphHeight = 16;

struct RasterOptions {
    bool nine_columns = false;  // 9-pixel letter spacing
    bool legacy_aspect = false; // rows stretched to 4:3 of 80x25
    constexpr bool operator==(const RasterOptions&) const = default;
};

constexpr int cell_pixel_width(bool nine_columns) { return nine_columns ? 9 : 8; }

// The stretch as a fraction: an input row is `input` parts, an output row `output` of them.
struct Stretch {
    int input, output;
};
constexpr Stretch legacy_stretch(bool nine_columns) { return nine_columns ? Stretch{27, 20} : Stretch{6, 5}; }
constexpr std::int64_t stretched_height(std::int64_t rows, Stretch s) {
    return (rows * s.input + s.output - 1) / s.output;
}

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};
// The picture's size for `columns` x `rows` cells.
constexpr PixelSize picture_pixels(int columns, std::int64_t rows, RasterOptions options) {
    const std::int64_t height = rows * kGlyphHeight;
    return {std::int64_t{columns} * cell_pixel_width(options.nine_columns),
            options.legacy_aspect ? stretched_height(height, legacy_stretch(options.nine_columns)) : height};
}

// Whether the ninth column of a 9-pixel cell repeats the eighth.
bool repeats_eighth_column(char32_t ch);

// Where pixel rows go, top to bottom, each 3 bytes (R, G, B) a pixel.
class PixelRowSink {
public:
    virtual ~PixelRowSink() = default;
    virtual void pixel_row(std::span<const std::uint8_t> rgb) = 0;
};

// Draws rows of cells, `columns` of them a row, as 16 pixel rows each.
class CellRaster {
public:
    CellRaster(int columns, bool nine_columns, PixelRowSink& out);
    // `cells` is cut at the width; missing cells draw as blanks.
    void draw_row(std::span<const PixelCell> cells);

private:
    struct Drawn {
        GlyphRows rows;
        Rgb8 fg, bg;
        bool ninth; // repeats its eighth column
    };
    int columns_;
    int cell_width_;
    PixelRowSink* out_;
    std::vector<Drawn> drawn_; // the cells of the row being drawn
    std::vector<std::uint8_t> row_;
};

// The stretch between a row source and `out`; finish() sends the last,
// partly covered row.
class AspectStretch : public PixelRowSink {
public:
    AspectStretch(std::size_t pixels_a_row, Stretch stretch, PixelRowSink& out);
    void pixel_row(std::span<const std::uint8_t> rgb) override;
    void finish();

private:
    PixelRowSink* out_;
    Stretch stretch_;
    std::vector<std::uint32_t> sum_; // weighted sum of the output row being filled
    std::vector<std::uint8_t> row_;
    int filled_ = 0; // how much of it is covered, in parts
    void emit();
};

} // namespace vok
