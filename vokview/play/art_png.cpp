// The canvas sink with the pixel sink behind it, told the canvas's palette
// once the player has made the canvas; the look decided from the trailer at
// the end, when a stream's is known too.
#include "art_png.h"

#include "png_export.h"

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace vok {

RasterOptions png_raster(const ArtTrailer& trailer, const PngLook& chosen) {
    const SauceLook recorded = trailer.fields ? sauce_look(*trailer.fields) : SauceLook{};
    return {chosen.nine_pixel_font.value_or(recorded.nine_pixel_font.value_or(false)),
            chosen.legacy_aspect.value_or(recorded.legacy_aspect.value_or(false))};
}

namespace {

// The player's canvas sink, whose rows go to the pixel sink in the canvas's palette.
class PixelPlay final : public ArtSink {
public:
    explicit PixelPlay(int rows) : canvas_(rows, pixels_) {}
    void start_text(const TextStart& start) override {
        canvas_.start_text(start);
        started();
    }
    bool text(std::span<const std::uint8_t> bytes) override { return canvas_.text(bytes) && !pixels_.over_limit(); }
    bool line_end() override { return canvas_.line_end() && !pixels_.over_limit(); }
    void ice_colours_at_end() override { canvas_.ice_colours_at_end(); }
    void start_picture(const ArtImage& picture) override {
        canvas_.start_picture(picture);
        started();
    }
    bool row(std::span<const ArtCell> row) override { return canvas_.row(row) && !pixels_.over_limit(); }
    void finish() override { canvas_.finish(); }
    const PixelArtSink& pixels() const { return pixels_; }

private:
    // The canvas is there now, as wide as the art.
    void started() {
        pixels_ = PixelArtSink(canvas_.canvas()->width());
        pixels_.set_palette(canvas_.canvas()->palette);
    }
    PixelArtSink pixels_{80};
    CanvasSink canvas_;
};

// Whether every cell from column `width` on is a blank on black.
bool blank_beyond(const PixelArt& art, int width) {
    for (std::int64_t r = 0; r < art.rows(); ++r)
        for (const PixelCell& cell : art.row(r).subspan(static_cast<std::size_t>(width)))
            if (cell.ch != U' ' || !(cell.bg == Rgb8{})) return false;
    return true;
}

// The first `width` columns.
PixelArt cropped(const PixelArt& art, int width) {
    PixelArt out{width, {}};
    out.cells.reserve(static_cast<std::size_t>(art.rows() * width));
    for (std::int64_t r = 0; r < art.rows(); ++r) {
        const auto row = art.row(r).first(static_cast<std::size_t>(width));
        out.cells.insert(out.cells.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

PngOutcome write_art_png(ArtSource& source, std::string_view name, const PngLook& look, AnsiLayout layout, int rows,
                         ByteOutput& out, std::optional<Charset> charset) {
    using Kind = PngOutcome::Kind;
    OpenedArt art = open_art(source, name);
    if (art.error != 0) return {Kind::read_error, art.error};
    if (!art.format.not_art.empty()) return {Kind::not_art, 0, art.format.not_art};
    PixelPlay play(rows);
    const PlayResult played = play_art(art, play, layout, charset);
    switch (played.kind) {
    case PlayResult::Kind::read_error: return {Kind::read_error, played.error};
    case PlayResult::Kind::not_art: return {Kind::not_art, 0, played.why};
    case PlayResult::Kind::not_loaded: return {Kind::not_loaded, 0, played.why};
    case PlayResult::Kind::played: break;
    }
    const PixelArt& played_art = play.pixels().art();
    const int narrow = narrow_width(art.trailer);
    // Only a crop makes a copy: the played picture may be tens of MB.
    std::optional<PixelArt> crop;
    if (narrow > 0 && blank_beyond(played_art, narrow)) crop = cropped(played_art, narrow);
    const PixelArt& pixels = crop ? *crop : played_art;
    const ArtTrailer& trailer = source.seekable() ? art.trailer : art.reader.stream_trailer();
    const RasterOptions options = png_raster(trailer, look);
    PngOutcome outcome;
    outcome.cut = played.cut;
    outcome.unbelieved_width = unbelieved_width(art.trailer);
    if (play.pixels().over_limit()) {
        outcome.kind = Kind::refused;
        outcome.why = "the picture would be larger than the limit of " + std::to_string(kMaxPngPixels) + " pixels";
        return outcome;
    }
    if (std::string refusal = png_refusal(pixels.width, pixels.rows(), options); !refusal.empty()) {
        outcome.kind = Kind::refused;
        outcome.why = std::move(refusal);
        return outcome;
    }
    if (std::string error = write_png(pixels, options, out); !error.empty()) {
        outcome.kind = Kind::write_error;
        outcome.why = std::move(error);
        return outcome;
    }
    outcome.size = picture_pixels(pixels.width, pixels.rows(), options);
    return outcome;
}

bool DescriptorOutput::write(std::span<const std::uint8_t> bytes) {
    while (error_ == 0 && !bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            break;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return error_ == 0;
}

} // namespace vok
