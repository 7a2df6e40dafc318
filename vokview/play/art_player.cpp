// The player: a picture read and handed on row by row; text through its
// filter and the line splitter in the pieces the reader gives.
#include "art_player.h"

#include "art_lines.h"
#include "machine/machine.h"
#include "picture_file.h"
#include "text_filter.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vok {
namespace {

// The width the record of character art gives, 0 for any other record.
int recorded_width(const ArtTrailer& trailer) {
    const bool character =
        trailer.fields && trailer.fields->data_type == static_cast<std::uint8_t>(SauceDataType::character);
    return character ? trailer.fields->type_info[0] : 0;
}

} // namespace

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

PlayResult play_art(OpenedArt& art, ArtSink& sink, AnsiLayout layout) {
    using Kind = PlayResult::Kind;
    if (art.error != 0) return {Kind::read_error, art.error};
    if (!art.format.not_art.empty()) return {Kind::not_art, 0, art.format.not_art};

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

    sink.start_text({art_width(art.trailer), art.trailer.ice_colours, art_layout(art.trailer, layout)});
    // PCBoard and Avatar codes become the driver's own before the lines are split.
    ArtTextFilter filter(art.format.format);
    ArtLines lines;
    bool going = true; // the sink has not stopped the playing
    auto split = [&](std::span<const std::uint8_t> bytes) {
        return lines.feed(
            bytes, [&](std::span<const std::uint8_t> text) { going = going && sink.text(text); },
            [&] { return going && sink.line_end(); });
    };
    for (;;) {
        const std::span<const std::uint8_t> piece = art.reader.next();
        if (art.reader.error() != 0) return {Kind::read_error, art.reader.error()};
        if (art.reader.at_end() && art.reader.stream_trailer().ice_colours) sink.ice_colours_at_end();
        if (!filter.pass(piece, split) || !going) break;
        if (art.reader.at_end()) {
            filter.pass_end(split);
            break;
        }
    }
    sink.finish();
    return {};
}

void CanvasSink::start_text(const TextStart& start) {
    driver_.reset();
    canvas_.emplace(start.width, rows_, &out_);
    canvas_->ice_colours = start.ice_colours;
    driver_.emplace(*canvas_);
    driver_->set_rules({true, start.layout});
}

bool CanvasSink::text(std::span<const std::uint8_t> bytes) {
    driver_->feed(bytes);
    return true;
}

bool CanvasSink::line_end() {
    static constexpr std::uint8_t kCrLf[] = {'\r', '\n'};
    driver_->feed(kCrLf);
    return true;
}

void CanvasSink::start_picture(const ArtImage& picture) {
    driver_.reset();
    canvas_.emplace(picture.width, rows_, &out_);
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
    if (const ArtCanvas* canvas = sink.canvas(); canvas != nullptr) {
        picture.width = canvas->width();
        picture.palette = canvas->palette;
    }
    picture.ice_colours = art.trailer.ice_colours;
    return picture;
}

ArtImage draw_art_file(const std::string& path, ViewMode mode) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), path);
    return draw_art(bytes, mode, path);
}

} // namespace vok
