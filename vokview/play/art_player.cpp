// Playing art onto a canvas: one canvas, one ANSI driver, one line splitter.
#include "art_player.h"

#include "machine/machine.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vok {

int art_width(const ArtTrailer& trailer) {
    const bool character =
        trailer.fields && trailer.fields->data_type == static_cast<std::uint8_t>(SauceDataType::character);
    return character && trailer.fields->type_info[0] > kColumns ? trailer.fields->type_info[0] : kColumns;
}

AnsiLayout art_layout(const ArtTrailer& trailer, AnsiLayout chosen) {
    if (chosen != AnsiLayout::by_content) return chosen;
    return trailer.fields ? AnsiLayout::dos : AnsiLayout::by_content;
}

ArtPlayer::ArtPlayer(int width, ViewMode mode, bool ice_colours, ArtRowSink& sink, AnsiLayout layout)
    : canvas_(width, mode.rows(), &sink), driver_(canvas_) {
    canvas_.ice_colours = ice_colours;
    driver_.set_rules({true, layout});
}

bool ArtPlayer::feed(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kCrLf[] = {'\r', '\n'};
    return lines_.feed(
        bytes, [this](std::span<const std::uint8_t> b) { driver_.feed(b); },
        [this] {
            driver_.feed(kCrLf);
            return true;
        });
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

ArtImage draw_art(std::span<const std::uint8_t> file, ViewMode mode) {
    ByteSpanSource source(file);
    const ArtTrailer trailer = read_art_trailer(source);
    ArtImage picture;
    picture.ice_colours = trailer.ice_colours;
    picture.width = std::min(art_width(trailer), kArtMaxWidth);
    Collect collect(picture);
    ArtPlayer player(picture.width, mode, trailer.ice_colours, collect, art_layout(trailer));
    player.feed(file.first(file.size() - trailer.bytes));
    player.finish();
    return picture;
}

ArtImage draw_art_file(const std::string& path, ViewMode mode) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), path);
    return draw_art(bytes, mode);
}

} // namespace vok
