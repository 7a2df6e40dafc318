// One pass over each row: every cell through the pen, which sends only the
// colours the glyph shows (a space needs only its background) and only where
// they change. No cell is left out: even a blank on black is the art's black,
// not the terminal's default background, which may be light. The input is
// read and the output written in pieces, so memory does not grow with either.
#include "art_print.h"

#include "cell_look.h"
#include "files/read_some.h"
#include "picture_file.h"
#include "text_filter.h"
#include "utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vok {
namespace {

// Cells compare as bytes past the character: the attribute and both exact
// colours, which lie side by side with no padding between them.
constexpr std::size_t kColourBytes = offsetof(ArtCell, bg) + sizeof(ExactColour) - offsetof(ArtCell, attr);
static_assert(kColourBytes == 1 + 2 * sizeof(ExactColour) && sizeof(ExactColour) == 5, "ArtCell's colours are packed");

// Which layers a character shows: bit 0 the foreground, bit 1 the background.
constexpr int layers_of(char32_t ch) { return (shows_foreground(ch) ? 1 : 0) | (shows_background(ch) ? 2 : 0); }

constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr std::size_t kOutputBytes = 64 * 1024;
// The longest trailer: 255 comment lines, their identifier and the record.
constexpr std::size_t kLongestTrailer = 255 * 64 + 5 + kSauceRecord;

} // namespace

ArtPrinter::ArtPrinter(std::string& out, ColourPen& pen, const std::array<Rgb8, 16>& palette)
    : out_(out), pen_(pen), palette_(&palette) {
    code_palette();
}

void ArtPrinter::code_palette() {
    coded_ = *palette_;
    for (std::size_t i = 0; i < 16; ++i)
        codes_[i] = pen_.code(coded_[i]);
}

void ArtPrinter::row_scrolled_off(std::span<const ArtCell> row, bool ice_colours) {
    if (std::memcmp(palette_->data(), coded_.data(), sizeof coded_) != 0) code_palette();
    if (line_open_) out_ += '\n';
    // A cell in the colours of the one before, showing the same layers, needs
    // no pen change: its character joins the run written at the next change.
    char run[kArtMaxWidth * 4];
    std::size_t run_bytes = 0;
    const ArtCell* before = nullptr;
    for (const ArtCell& cell : row) {
        if (before == nullptr || layers_of(cell.ch) != layers_of(before->ch) ||
            std::memcmp(&cell.attr, &before->attr, kColourBytes) != 0) {
            out_.append(run, run_bytes);
            run_bytes = 0;
            const CellLook look = look_of(cell, ice_colours);
            pen_.set(out_, look.shows_fg ? pen_.layer_code(look.fg, codes_[look.fg_index]) : kAnyColour,
                     look.shows_bg ? pen_.layer_code(look.bg, codes_[look.bg_index]) : kAnyColour, look.blink);
            before = &cell;
        }
        run_bytes += put_utf8(run + run_bytes, cell.ch);
    }
    out_.append(run, run_bytes);
    line_reset_ = pen_.fg() != kDefaultColour || pen_.bg() != kDefaultColour || pen_.blink() > 0;
    if (line_reset_) pen_.reset(out_);
    line_open_ = true;
}

void ArtPrinter::finish() {
    if (!line_open_) return;
    if (!line_reset_) pen_.reset(out_);
    out_ += '\n';
    line_open_ = false;
}

void print_art(std::string& out, const ArtImage& picture, ColourPen& pen) {
    ArtPrinter printer(out, pen, picture.palette);
    for (int r = 0; r < picture.rows(); ++r)
        printer.row_scrolled_off(picture.row(r), picture.ice_colours_of(r));
    printer.finish();
}

PrintOutcome print_art_stream(int fd, std::FILE* to, ColourPen& pen, ViewMode mode, const std::string& name,
                              AnsiLayout layout) {
    // A regular file tells its trailer from its last bytes before any art is drawn.
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ArtTrailer trailer;
    // A stream's name alone says its format.
    FormatChoice format = choose_format({}, std::nullopt, name);
    std::uint64_t art_left = UINT64_MAX; // bytes of art still to read
    if (regular) {
        const auto size = static_cast<std::uint64_t>(st.st_size);
        std::vector<std::uint8_t> tail(static_cast<std::size_t>(std::min<std::uint64_t>(size, kLongestTrailer)));
        if (::pread(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())) !=
            static_cast<ssize_t>(tail.size()))
            return {PrintOutcome::Kind::read_error, errno != 0 ? errno : EIO};
        ByteSpanSource source(tail);
        trailer = read_art_trailer(source);
        std::vector<std::uint8_t> head(std::min<std::size_t>(kFormatHeadBytes, static_cast<std::size_t>(size)));
        if (::pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()))
            return {PrintOutcome::Kind::read_error, errno != 0 ? errno : EIO};
        format = choose_format(head, trailer.fields, name);
        if (!format.not_art.empty()) return {PrintOutcome::Kind::not_art, 0, 0, format.not_art};
        if (!is_picture(format.format) && art_width(trailer) > kArtMaxWidth)
            return {PrintOutcome::Kind::too_wide, 0, art_width(trailer)};
        art_left = size - trailer.bytes;
        if (::lseek(fd, 0, SEEK_SET) < 0) return {PrintOutcome::Kind::read_error, errno};
    }
    std::string out;
    auto flush = [&out, to]() {
        const bool ok = std::fwrite(out.data(), 1, out.size(), to) == out.size();
        out.clear();
        return ok;
    };

    if (is_picture(format.format)) {
        const PictureRead picture =
            read_picture([fd](std::span<std::uint8_t> b) { return read_some(fd, b); }, trailer, format);
        if (picture.error != 0) return {PrintOutcome::Kind::read_error, picture.error};
        if (!picture.load.ok()) return {PrintOutcome::Kind::not_loaded, 0, 0, picture.load.error};
        const ArtImage& image = picture.load.image;
        ArtPrinter printer(out, pen, image.palette);
        ArtCanvas canvas(image.width, mode.rows(), &printer);
        bool written = true;
        draw_picture(canvas, image, [&] {
            if (out.size() >= kOutputBytes) written = flush();
            return written;
        });
        if (!written) return {PrintOutcome::Kind::write_error, errno};
        canvas.flush();
        printer.finish();
        if (!flush()) return {PrintOutcome::Kind::write_error, errno};
        PrintOutcome printed;
        printed.cut = image.cut;
        return printed;
    }

    out.reserve(kOutputBytes + 16 * 1024);
    ArtPrinter printer(out, pen);
    ArtPlayer player(art_width(trailer), mode, trailer.ice_colours, printer, art_layout(trailer, layout));
    printer.use_palette(player.canvas().palette);
    // PCBoard and Avatar codes become the driver's own first.
    ArtTextFilter filter(format.format);
    auto feed = [&](std::span<const std::uint8_t> bytes) {
        return filter.pass(bytes, [&player](std::span<const std::uint8_t> b) { return player.feed(b); });
    };

    // Bytes held back from a pipe until its end shows whether they are a trailer.
    const std::size_t hold = regular ? 0 : kLongestTrailer;
    std::vector<std::uint8_t> buffer(kPieceBytes + hold);
    std::size_t held = 0;
    bool more = true;
    while (more && art_left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, art_left));
        const long n = read_some(fd, std::span(buffer.data() + held, want));
        if (n < 0) return {PrintOutcome::Kind::read_error, errno};
        if (n == 0) break;
        art_left -= static_cast<std::uint64_t>(n);
        held += static_cast<std::size_t>(n);
        const std::size_t ready = held > hold ? held - hold : 0;
        more = feed(std::span(buffer.data(), ready));
        std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(ready),
                  buffer.begin() + static_cast<std::ptrdiff_t>(held), buffer.begin());
        held -= ready;
        if (out.size() >= kOutputBytes && !flush()) return {PrintOutcome::Kind::write_error, errno};
    }
    if (more && held > 0) {
        ByteSpanSource source(std::span(buffer.data(), held));
        const ArtTrailer end = read_art_trailer(source);
        if (end.ice_colours) player.canvas().ice_colours = true;
        more = feed(std::span(buffer.data(), held - std::min<std::size_t>(end.bytes, held)));
    }
    if (more) filter.pass_end([&player](std::span<const std::uint8_t> b) { return player.feed(b); });
    player.finish();
    printer.finish();
    if (!flush()) return {PrintOutcome::Kind::write_error, errno};
    PrintOutcome printed;
    printed.open_string = player.driver().open_string_bytes();
    return printed;
}

} // namespace vok
