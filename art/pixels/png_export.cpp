// The limit, the kept rows, and the drawing into the writer through the
// optional stretch.
#include "png_export.h"

#include <algorithm>
#include <optional>

namespace vok {

// Turns stored cells into a PNG, with the size checked before any drawing. PixelArtSink gathers
// rows as they leave the canvas and asks png_refusal ahead of each one; write_png asks again with
// the caller's options, then sends the rows through CellRaster and, if wanted, AspectStretch into
// PngWriter. Failures come back as text, and an empty string means success.
std::string png_refusal(int columns, std::int64_t rows, RasterOptions options) {
    const PixelSize size = picture_pixels(columns, rows, options);
    if (size.width <= 0 || size.height <= 0) return "the art has no cells to draw";
    if (size.width * size.height > kMaxPngPixels)
        return "the picture would be " + std::to_string(size.width) + "x" + std::to_string(size.height) +
               " pixels, more than the limit of " + std::to_string(kMaxPngPixels) + " pixels";
    return {};
}

void PixelArtSink::row_scrolled_off(std::span<const ArtCell> row, bool ice_colours) {
    if (over_limit_) return;
    // The count includes the row about to be added, so the row that would pass the limit is never
    // stored.
    if (!png_refusal(art_.width, art_.rows() + 1, {true, true}).empty()) {
        over_limit_ = true;
        return;
    }
    const std::size_t width = static_cast<std::size_t>(art_.width);
    // A short row is filled up with default cells and a long one is cut, which keeps the cell
    // count a multiple of the width, as rows() and row() need.
    for (std::size_t i = 0; i < width; ++i)
        art_.cells.push_back(i < row.size() ? pixel_cell(row[i], ice_colours, *palette_) : PixelCell{});
}

namespace {

// The colours in order of first use, or nothing past 256.
std::vector<Rgb8> palette_of(const PixelArt& art) {
    std::vector<Rgb8> colours;
    const auto add = [&colours](Rgb8 c) {
        if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        return colours.size() <= 256;
    };
    std::optional<PixelCell> last;
    for (const PixelCell& cell : art.cells) {
        // Neighbouring cells often share both colours, and skipping them saves the linear search.
        if (last && last->fg == cell.fg && last->bg == cell.bg) continue;
        last = cell;
        // The 257th colour makes add return false, and the empty result then selects RGB output.
        if (!add(cell.bg) || !add(cell.fg)) return {};
    }
    return colours;
}

} // namespace

std::string write_png(const PixelArt& art, RasterOptions options, ByteOutput& out) {
    if (std::string refusal = png_refusal(art.width, art.rows(), options); !refusal.empty()) return refusal;
    const PixelSize size = picture_pixels(art.width, art.rows(), options);
    const std::vector<Rgb8> palette = options.legacy_aspect ? std::vector<Rgb8>{} : palette_of(art);
    PngWriter png(out, static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height), palette);
    std::optional<AspectStretch> stretch;
    if (options.legacy_aspect)
        stretch.emplace(static_cast<std::size_t>(size.width), legacy_stretch(options.nine_columns), png);
    CellRaster raster(art.width, options.nine_columns, stretch ? static_cast<PixelRowSink&>(*stretch) : png);
    for (std::int64_t r = 0; r < art.rows(); ++r)
        raster.draw_row(art.row(r));
    // The stretch has to end before the writer does, because png.finish() fails unless all the
    // rows have arrived.
    if (stretch) stretch->finish();
    png.finish();
    return png.error();
}

} // namespace vok
