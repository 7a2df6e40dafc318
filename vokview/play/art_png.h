// Art as a PNG: a file played through the one player into the pixel sink,
// whole (every row, at the art's width, in its own palette and iCE mode),
// then drawn with the VGA font and written as one PNG. Art whose record
// gives a width below 80 is played on 80 columns, as it is shown, and its
// picture is that width when nothing is drawn past it. The letter spacing
// and the aspect are the record's (TFlags) unless chosen by hand; without
// either, cells are 8 pixels wide and the pixels square.
#pragma once

#include "art_player.h"
#include "art_source.h"
#include "cell_raster.h"
#include "png_writer.h"

#include <optional>
#include <string>
#include <string_view>

namespace vok {

// The look chosen by hand; nullopt: as the record says.
struct PngLook {
    std::optional<bool> nine_pixel_font;
    std::optional<bool> legacy_aspect;
};

// The letter spacing and aspect for art with `trailer`.
RasterOptions png_raster(const ArtTrailer& trailer, const PngLook& chosen);

// What writing one file's PNG came to.
struct PngOutcome {
    enum class Kind { written, read_error, write_error, not_art, not_loaded, refused } kind = Kind::written;
    int error = 0;            // read_error: its errno (a write's is the output's to keep)
    std::string why{};        // not_art: the kind the record names; not_loaded: the loader's reason;
                              // refused: the limit; write_error: the PNG writer's message
    bool cut = false;         // written, but the picture asked for more cells than are kept
    int unbelieved_width = 0; // written 80 wide: the record claimed this many columns
    PixelSize size{};         // written: the picture's size
};

// The art of `source` (named `name`, which lends its extension to the
// choice of format) as a PNG to `out`. `rows` is the canvas's height, the
// view mode's, which cursor positions of text art count in; `charset` is
// the set chosen by hand (none: as play_art says).
PngOutcome write_art_png(ArtSource& source, std::string_view name, const PngLook& look, AnsiLayout layout, int rows,
                         ByteOutput& out, std::optional<Charset> charset = std::nullopt);

// Writes to a descriptor, which stays the caller's, going on after a
// signal; the first failure's errno is kept and nothing more is written.
class DescriptorOutput final : public ByteOutput {
public:
    explicit DescriptorOutput(int fd) : fd_(fd) {}
    bool write(std::span<const std::uint8_t> bytes) override;
    int error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
};

} // namespace vok
