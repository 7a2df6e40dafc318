// A row of cells resolved to glyphs once, then drawn a pixel row at a time;
// the stretch as a running weighted sum in parts of an input row.
#include "cell_raster.h"

#include "cp437.h"

#include <algorithm>
#include <span>

namespace vok {

// The box-drawing and block glyphs of CP437 0xC0-0xDF.
bool repeats_eighth_column(char32_t ch) {
    const auto repeating = std::span(cp437_characters()).subspan(0xC0, 32);
    return std::find(repeating.begin(), repeating.end(), ch) != repeating.end();
}

// At least one column is kept, so the row buffer is never empty. `row_` is sized from `columns_`
// and `cell_width_`, which must therefore stay declared before it. The sink is held by pointer and
// must outlive the raster.
CellRaster::CellRaster(int columns, bool nine_columns, PixelRowSink& out)
    : columns_(std::max(columns, 1)), cell_width_(cell_pixel_width(nine_columns)), out_(&out),
      drawn_(static_cast<std::size_t>(columns_)),
      row_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(cell_width_) * 3) {}

void CellRaster::draw_row(std::span<const PixelCell> cells) {
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        const PixelCell cell = i < cells.size() ? cells[i] : PixelCell{};
        // Looked up once per cell here, as the loop below goes over the same cells 16 times.
        drawn_[i] = {vga_glyph(cell.ch), cell.fg, cell.bg, cell_width_ == 9 && repeats_eighth_column(cell.ch)};
    }
    for (std::size_t y = 0; y < kGlyphHeight; ++y) {
        std::uint8_t* at = row_.data();
        for (const Drawn& cell : drawn_) {
            const unsigned bits = cell.rows[y];
            const auto put = [&at](Rgb8 c) {
                at[0] = c.r;
                at[1] = c.g;
                at[2] = c.b;
                at += 3;
            };
            // Bit 7 is the leftmost pixel, so bit 0, tested again for the ninth column, is the
            // eighth.
            for (int x = 7; x >= 0; --x)
                put((bits >> x) & 1 ? cell.fg : cell.bg);
            if (cell_width_ == 9) put(cell.ninth && (bits & 1) ? cell.fg : cell.bg);
        }
        // The same buffer is refilled for the next pixel row, so a sink that needs the bytes later
        // has to copy them.
        out_->pixel_row(row_);
    }
}

AspectStretch::AspectStretch(std::size_t pixels_a_row, Stretch stretch, PixelRowSink& out)
    : out_(&out), stretch_(stretch), sum_(pixels_a_row * 3), row_(pixels_a_row * 3) {}

void AspectStretch::pixel_row(std::span<const std::uint8_t> rgb) {
    const std::size_t n = std::min(rgb.size(), sum_.size());
    // Shares the row's parts out among output rows. At 6/5, the first row gives 5 parts to an
    // output row, which is sent, and 1 part to the next; the second row fills that one with 4 and
    // has 2 left over.
    int left = stretch_.input;
    while (left > 0) {
        const int take = std::min(left, stretch_.output - filled_);
        for (std::size_t i = 0; i < n; ++i)
            sum_[i] += static_cast<std::uint32_t>(take) * rgb[i];
        filled_ += take;
        left -= take;
        if (filled_ == stretch_.output) emit();
    }
}

void AspectStretch::finish() {
    // Without parts there is nothing to send, and emit() would divide by zero. After one input row
    // at 6/5, 1 part is waiting and goes out as a second row, which agrees with stretched_height.
    if (filled_ > 0) emit();
}

void AspectStretch::emit() {
    const auto weight = static_cast<std::uint32_t>(filled_);
    for (std::size_t i = 0; i < sum_.size(); ++i) {
        // Divides by the parts really covered, so a partial last row is not darkened; adding half
        // the weight rounds to nearest. With 1 part of 10 and 4 of 21, the sum 94 gives (94 + 2) /
        // 5 = 19.
        row_[i] = static_cast<std::uint8_t>((sum_[i] + weight / 2) / weight);
        sum_[i] = 0;
    }
    filled_ = 0;
    out_->pixel_row(row_);
}

} // namespace vok
