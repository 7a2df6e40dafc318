// One pass over each row: every cell through the pen, which sends only the
// colours the glyph shows (a space needs only its background) and only where
// they change. No cell is left out: even a blank on black is the art's black,
// not the terminal's default background, which may be light. The input is
// read and the output written in pieces, so memory does not grow with either.
#include "art_print.h"

#include "cell_look.h"
#include "utf8.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace vok {
namespace {

// A cell read as two words, so cells compare in two steps: bytes 0-7 (the
// character and the first colour bytes) and bytes 7-14 (the rest of the
// colours). The byte after the last colour is padding, whose value nothing
// sets, and is left out; the character's bytes are masked off where only the
// colours are compared.
static_assert(sizeof(ArtCell) == 16 && offsetof(ArtCell, ch) == 0 && offsetof(ArtCell, attr) == 4 &&
                  offsetof(ArtCell, bg) + sizeof(ExactColour) == 15 && sizeof(ExactColour) == 5,
              "ArtCell is a character and its colours in 15 bytes");
struct CellWords {
    std::uint64_t first, second;
};
constexpr std::uint64_t kColoursOfFirst =
    std::bit_cast<std::uint64_t>(std::array<std::uint8_t, 8>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
inline CellWords words_of(const ArtCell& cell) {
    CellWords w;
    std::memcpy(&w.first, reinterpret_cast<const char*>(&cell), 8);
    std::memcpy(&w.second, reinterpret_cast<const char*>(&cell) + 7, 8);
    return w;
}

// Which layers a character shows: bit 0 the foreground, bit 1 the background.
constexpr int layers_of(char32_t ch) { return (shows_foreground(ch) ? 1 : 0) | (shows_background(ch) ? 2 : 0); }

constexpr std::size_t kOutputBytes = 64 * 1024;

} // namespace

ArtPrinter::ArtPrinter(std::string& out, ColourPen& pen, const std::array<Rgb8, 16>& palette)
    : out_(out), pen_(pen), palette_(&palette) {
    code_palette();
}

void ArtPrinter::code_palette() {
    coded_ = *palette_;
    for (std::size_t i = 0; i < 16; ++i)
        codes_[i] = pen_.code(coded_[i]);
    for (std::size_t ice = 0; ice < 2; ++ice)
        for (std::size_t attr = 0; attr < 256; ++attr) {
            const CellLook look = look_of(U'x', static_cast<std::uint8_t>(attr), ice != 0);
            attribute_pens_[ice][attr] = {codes_[look.fg_index], codes_[look.bg_index], look.blink};
        }
}

// The row's text is written straight into a buffer with room for its longest
// text (every cell a pen change and a 4-byte character), then appended once.
void ArtPrinter::row_scrolled_off(std::span<const ArtCell> row, bool ice_colours) {
    if (std::memcmp(palette_->data(), coded_.data(), sizeof coded_) != 0) code_palette();
    const std::size_t longest = 1 + row.size() * (ColourPen::kLongestSet + 4);
    if (row_text_.size() < longest) row_text_.resize(longest);
    char* p = row_text_.data();
    if (line_open_) *p++ = '\n';
    // A cell in the colours of the one the pen was last set for, showing the
    // same layers, needs no pen change: only its character is written. A
    // cell equal to the one before it is such a cell, found in two compares.
    CellWords pen_cell{~std::uint64_t{0}, ~std::uint64_t{0}}; // no cell's: no colour's kind is 0xFF
    int pen_layers = -1;
    CellWords last_cell = pen_cell;
    // Art repeats its characters: the last one's bytes and layers are kept.
    char32_t last = 0xFFFFFFFF; // no character
    char bytes[4]{};
    std::size_t size = 0;
    int layers = 0;
    for (const ArtCell& cell : row) {
        const CellWords w = words_of(cell);
        if (w.first != last_cell.first || w.second != last_cell.second) {
            last_cell = w;
            if (cell.ch != last) {
                last = cell.ch;
                Glyph& glyph = glyphs_[last & 0xFF];
                if (glyph.ch != last) {
                    glyph.ch = last;
                    glyph.size = static_cast<std::uint8_t>(put_utf8(glyph.bytes, last));
                    glyph.layers = static_cast<std::uint8_t>(layers_of(last));
                }
                std::memcpy(bytes, glyph.bytes, sizeof bytes);
                size = glyph.size;
                layers = glyph.layers;
            }
            if (layers != pen_layers || w.second != pen_cell.second ||
                ((w.first ^ pen_cell.first) & kColoursOfFirst) != 0) {
                if (!cell.fg.exact() && !cell.bg.exact()) {
                    const AttributePen& pen = attribute_pens_[ice_colours ? 1 : 0][cell.attr];
                    p = pen_.put(p, (layers & 1) != 0 ? pen.fg : kAnyColour, (layers & 2) != 0 ? pen.bg : kAnyColour,
                                 pen.blink);
                } else {
                    const CellLook look = look_of(cell, ice_colours);
                    p = pen_.put(p, look.shows_fg ? pen_.layer_code(look.fg, codes_[look.fg_index]) : kAnyColour,
                                 look.shows_bg ? pen_.layer_code(look.bg, codes_[look.bg_index]) : kAnyColour,
                                 look.blink);
                }
                pen_cell = w;
                pen_layers = layers;
            }
        }
        std::memcpy(p, bytes, sizeof bytes); // the buffer has room for four bytes a cell
        p += size;
    }
    out_.append(row_text_.data(), p);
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

namespace {

// The canvas sink, with the printer as its row sink, writing the text out
// whenever enough has gathered; a failed write stops the playing.
class PrintSink final : public ArtSink {
public:
    PrintSink(std::FILE* to, ColourPen& pen, int rows) : to_(to), printer_(out_, pen), canvas_(rows, printer_) {
        out_.reserve(kOutputBytes + 16 * 1024);
    }
    void start_text(const TextStart& start) override {
        canvas_.start_text(start);
        printer_.use_palette(canvas_.canvas()->palette);
    }
    bool text(std::span<const std::uint8_t> bytes) override { return canvas_.text(bytes) && written(); }
    bool line_end() override { return canvas_.line_end() && written(); }
    void ice_colours_at_end() override { canvas_.ice_colours_at_end(); }
    void start_picture(const ArtImage& picture) override {
        canvas_.start_picture(picture);
        printer_.use_palette(canvas_.canvas()->palette);
    }
    bool row(std::span<const ArtCell> row) override { return canvas_.row(row) && written(); }
    void finish() override {
        if (error_ != 0) return;
        canvas_.finish();
        printer_.finish();
        flush();
    }

    int error() const { return error_; }
    std::uint32_t open_string_bytes() const {
        return canvas_.driver() != nullptr ? canvas_.driver()->open_string_bytes() : 0;
    }

private:
    bool written() { return out_.size() < kOutputBytes || flush(); }
    bool flush() {
        if (std::fwrite(out_.data(), 1, out_.size(), to_) != out_.size()) error_ = errno != 0 ? errno : EIO;
        out_.clear();
        return error_ == 0;
    }

    std::FILE* to_;
    std::string out_;
    ArtPrinter printer_;
    CanvasSink canvas_;
    int error_ = 0;
};

} // namespace

PrintOutcome print_art_stream(int fd, std::FILE* to, ColourPen& pen, ViewMode mode, const std::string& name,
                              AnsiLayout layout, std::optional<Charset> charset) {
    DescriptorSource source(fd);
    return print_art_source(source, to, pen, mode, name, layout, charset);
}

PrintOutcome print_art_source(ArtSource& source, std::FILE* to, ColourPen& pen, ViewMode mode, const std::string& name,
                              AnsiLayout layout, std::optional<Charset> charset) {
    OpenedArt art = open_art(source, name);
    PrintSink sink(to, pen, mode.rows());
    const PlayResult played = play_art(art, sink, layout, charset);
    using Kind = PrintOutcome::Kind;
    switch (played.kind) {
    case PlayResult::Kind::read_error: return {Kind::read_error, played.error};
    case PlayResult::Kind::not_art: return {Kind::not_art, 0, played.why};
    case PlayResult::Kind::not_loaded: return {Kind::not_loaded, 0, played.why};
    case PlayResult::Kind::played: break;
    }
    if (sink.error() != 0) return {Kind::write_error, sink.error()};
    PrintOutcome printed;
    printed.cut = played.cut;
    printed.open_string = sink.open_string_bytes();
    printed.unbelieved_width = unbelieved_width(art.trailer);
    return printed;
}

} // namespace vok
