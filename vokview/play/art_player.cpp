// The player: a picture read and handed on row by row; text through its
// filter and the line splitter in the pieces the reader gives.
#include "art_player.h"

#include "art_lines.h"
#include "machine/machine.h"
#include "picture_file.h"
#include "text_filter.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace vok {
namespace {

// The width the record of character art gives, 0 for any other record.
int recorded_width(const ArtTrailer& trailer) {
    // TInfo1 is a width only for character data, so another type's value must not be taken for
    // columns.
    const bool character =
        trailer.fields && trailer.fields->data_type == static_cast<std::uint8_t>(SauceDataType::character);
    return character ? trailer.fields->type_info[0] : 0;
}

} // namespace

// With the two functions below this sorts one recorded number: 132 is used as it is, 2000 is drawn
// at 80 and reported by unbelieved_width, 40 is drawn at 80 and reported by narrow_width.
int art_width(const ArtTrailer& trailer) {
    const int recorded = recorded_width(trailer);
    return recorded > kColumns && recorded <= kArtMaxWidth ? recorded : kColumns;
}

int unbelieved_width(const ArtTrailer& trailer) {
    const int recorded = recorded_width(trailer);
    return recorded > kArtMaxWidth ? recorded : 0;
}

int narrow_width(const ArtTrailer& trailer) {
    const int recorded = recorded_width(trailer);
    return recorded > 0 && recorded < kColumns ? recorded : 0;
}

AnsiLayout art_layout(const ArtTrailer& trailer, AnsiLayout chosen) {
    if (chosen != AnsiLayout::by_content) return chosen;
    return trailer.fields ? AnsiLayout::dos : AnsiLayout::by_content;
}

PlayResult play_art(OpenedArt& art, ArtSink& sink, AnsiLayout layout, std::optional<Charset> charset) {
    using Kind = PlayResult::Kind;
    if (art.error != 0) return {Kind::read_error, art.error};
    if (!art.format.not_art.empty()) return {Kind::not_art, 0, art.format.not_art};
    if (charset) art.format.charset = *charset;

    if (is_picture(art.format.format)) {
        const PictureRead picture = read_picture(art);
        if (picture.error != 0) return {Kind::read_error, picture.error};
        if (!picture.load.ok()) return {Kind::not_loaded, 0, picture.load.error};
        const ArtImage& image = picture.load.image;
        sink.start_picture(image);
        for (int r = 0; r < image.rows() && sink.row(image.row(r)); ++r) {
        }
        sink.finish();
        PlayResult played;
        played.cut = image.cut;
        return played;
    }

    // The art's first bytes say its character set when neither the user nor a record does.
    std::vector<std::uint8_t> first;
    bool ended = false;
    // What is taken from the reader here is kept in first and played before the loop further down
    // reads on. A source that cannot seek is asked for one piece only, however short.
    if (!charset && !art.trailer.fields)
        while (first.size() < kCharsetLookBytes) {
            const std::span<const std::uint8_t> piece = art.reader.next();
            if (art.reader.error() != 0) return {Kind::read_error, art.reader.error()};
            first.insert(first.end(), piece.begin(), piece.end());
            // ended is set before seekable() is asked, so a stream that is over after its first
            // piece is still played as ended.
            if ((ended = art.reader.at_end()) || !art.reader.source().seekable()) break;
        }
    const Charset set = art_charset(art.format, art.trailer.fields.has_value(), first, !ended, charset);
    sink.start_text({art_width(art.trailer), art.trailer.ice_colours, art_layout(art.trailer, layout), set});
    // PCBoard and Avatar codes become the driver's own before the lines are split.
    ArtTextFilter filter(art.format.format);
    ArtLines lines;
    bool going = true; // the sink has not stopped the playing
    // feed() ignores what the text callback returns, so a refusal is kept in going: the sink gets
    // no more calls from here, and the next line end makes feed() return false.
    auto split = [&](std::span<const std::uint8_t> bytes) {
        return lines.feed(
            bytes, [&](std::span<const std::uint8_t> text) { going = going && sink.text(text); },
            [&] { return going && sink.line_end(); });
    };
    // False once the art is over or the sink has stopped it.
    auto play = [&](std::span<const std::uint8_t> piece, bool last) {
        if (last && art.reader.stream_trailer().ice_colours) sink.ice_colours_at_end();
        // going is tested as well, because a refusal in a piece without a line end leaves split
        // returning true.
        if (!filter.pass(piece, split) || !going) return false;
        if (last) filter.pass_end(split);
        return !last;
    };
    // When the look ahead has reached the end, even with no bytes, play() must run here as the
    // last piece; it returns false, so the loop is skipped.
    const bool more = ended || !first.empty() ? play(first, ended) : true;
    if (more)
        for (;;) {
            const std::span<const std::uint8_t> piece = art.reader.next();
            if (art.reader.error() != 0) return {Kind::read_error, art.reader.error()};
            if (!play(piece, art.reader.at_end())) break;
        }
    sink.finish();
    return {};
}

void CanvasSink::start_text(const TextStart& start) {
    // The old driver was built on the old canvas, so it goes before emplace() destroys that.
    driver_.reset();
    canvas_.emplace(start.width, rows_, &out_);
    canvas_->ice_colours = start.ice_colours;
    driver_.emplace(*canvas_);
    driver_->set_rules({true, start.layout});
    driver_->set_charset(start.charset);
}

bool CanvasSink::text(std::span<const std::uint8_t> bytes) {
    driver_->feed(bytes);
    return true;
}

// The driver gets CR LF whichever line end the art had, so a lone LF also returns to the first
// column.
bool CanvasSink::line_end() {
    static constexpr std::uint8_t kCrLf[] = {'\r', '\n'};
    driver_->feed(kCrLf);
    return true;
}

// A picture shorter than the screen has no screen to fill: the canvas is its
// own height, so no row of the palette's colour 0 is added below it.
void CanvasSink::start_picture(const ArtImage& picture) {
    driver_.reset();
    // With rows_ at 25, a picture of 10 rows gets 10, one of 200 gets 25, and one of none gets 1.
    // std::clamp needs rows_ to be at least 1.
    canvas_.emplace(picture.width, std::clamp(picture.rows(), 1, rows_), &out_);
    canvas_->palette = picture.palette;
    canvas_->ice_colours = picture.ice_colours;
}

bool CanvasSink::row(std::span<const ArtCell> row) {
    canvas_->put_row(row);
    return true;
}

void CanvasSink::finish() {
    if (canvas_) canvas_->flush();
}

namespace {

// Rows arrive as spans, so their cells are copied; each call adds one row to cells and one flag to
// row_ice_colours, which keeps the two in step.
struct Collect : ArtRowSink {
    ArtImage& picture;
    explicit Collect(ArtImage& p) : picture(p) {}
    void row_scrolled_off(std::span<const ArtCell> row, bool ice_colours) override {
        picture.cells.insert(picture.cells.end(), row.begin(), row.end());
        picture.row_ice_colours.push_back(ice_colours);
    }
};

} // namespace

ArtImage draw_art(std::span<const std::uint8_t> file, ViewMode mode, std::string_view name) {
    MemorySource source(file);
    OpenedArt art = open_art(source, name);
    ArtImage picture;
    Collect collect(picture);
    CanvasSink sink(mode.rows(), collect);
    play_art(art, sink);
    // There is no canvas when play_art returned before starting the sink; the picture then has no
    // rows.
    if (const ArtCanvas* canvas = sink.canvas(); canvas != nullptr) {
        picture.width = canvas->width();
        picture.palette = canvas->palette;
    }
    picture.ice_colours = art.trailer.ice_colours;
    return picture;
}

ArtImage draw_art_file(const std::string& path, ViewMode mode) {
    // Cleared so that an errno left by an earlier call is not reported; if the failure sets none,
    // EIO stands in.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), path);
    return draw_art(bytes, mode, path);
}

} // namespace vok
