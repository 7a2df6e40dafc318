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

// The colour bytes of a cell (attribute and exact colours) read as two words,
// so the exact colours of one cell compare with another's in two steps:
// bytes 0-7 with the character's masked off, and bytes 7-14. The byte after
// the last colour is padding, whose value nothing sets, and is left out.
static_assert(sizeof(ArtCell) == 16 && offsetof(ArtCell, ch) == 0 && offsetof(ArtCell, attr) == 4 &&
                  offsetof(ArtCell, bg) + sizeof(ExactColour) == 15 && sizeof(ExactColour) == 5,
              "ArtCell is a character and its colours in 15 bytes");
struct ColourWords {
    std::uint64_t first, second;
    bool operator==(const ColourWords&) const = default;
};
constexpr std::uint64_t kColoursOfFirst =
    std::bit_cast<std::uint64_t>(std::array<std::uint8_t, 8>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
inline ColourWords colours_of(const ArtCell& cell) {
    ColourWords w;
    std::memcpy(&w.first, reinterpret_cast<const char*>(&cell), 8);
    std::memcpy(&w.second, reinterpret_cast<const char*>(&cell) + 7, 8);
    w.first &= kColoursOfFirst;
    return w;
}

// What a cell asks of the pen, or what the pen holds, as one word: the
// foreground's code with blink as bit 24 in the low half, the background's
// code in the high half. Codes are below 2^24, so a half the pen holds no
// code for (the default colour, or not known) is all ones, which no cell asks.
constexpr std::uint64_t pen_word(ColourCode fg, bool blink, ColourCode bg) {
    return (fg | std::uint64_t{blink} << 24) | std::uint64_t{bg} << 32;
}
std::uint64_t held_by(const ColourPen& pen) {
    constexpr ColourCode kCodes = 1u << 24;
    const std::uint64_t fg =
        pen.fg() < kCodes && pen.blink() >= 0 ? pen_word(pen.fg(), pen.blink() > 0, 0) : 0xFFFFFFFF;
    const std::uint64_t bg = pen.bg() < kCodes ? pen.bg() : 0xFFFFFFFF;
    return fg | bg << 32;
}
// The halves of a pen word a character shows.
constexpr std::uint64_t layer_mask(char32_t ch) {
    return (shows_foreground(ch) ? 0xFFFFFFFF : 0) | (shows_background(ch) ? 0xFFFFFFFF00000000 : 0);
}

constexpr std::size_t kOutputBytes = 64 * 1024;

} // namespace

ArtPrinter::ArtPrinter(ColourPen& pen, const std::array<Rgb8, 16>& palette) : pen_(pen), palette_(&palette) {
    code_palette();
}

void ArtPrinter::code_palette() {
    coded_ = *palette_;
    for (std::size_t i = 0; i < 16; ++i)
        codes_[i] = pen_.code(coded_[i]);
    for (std::size_t ice = 0; ice < 2; ++ice)
        for (std::size_t attr = 0; attr < 256; ++attr) {
            const CellLook look = look_of(U'x', static_cast<std::uint8_t>(attr), ice != 0);
            attribute_pens_[ice][attr] = pen_word(codes_[look.fg_index], look.blink, codes_[look.bg_index]);
        }
}

char* ArtPrinter::room(std::size_t bytes) {
    if (capacity_ - size_ < bytes) {
        const std::size_t capacity = std::max(size_ + bytes, 2 * capacity_);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0) std::memcpy(grown.get(), text_.get(), size_); // before the first row text_ is null
        text_ = std::move(grown);
        capacity_ = capacity;
    }
    return text_.get() + size_;
}

// The row's text is written straight into the buffer, which first gets room
// for its longest text (every cell a pen change and a 4-byte character). A
// cell changes the pen only where a layer its glyph shows differs from what
// the terminal draws with: one word compared under the glyph's mask. The
// pen's word is kept in a local meanwhile, as every store of text could
// otherwise be a store into the pen.
void ArtPrinter::row_scrolled_off(std::span<const ArtCell> row, bool ice_colours) {
    if (std::memcmp(palette_->data(), coded_.data(), sizeof coded_) != 0) code_palette();
    char* p = room(1 + row.size() * (ColourPen::kLongestSet + 4) + ColourPen::kResetBytes);
    if (line_open_) *p++ = '\n';
    const std::uint64_t* const attribute_pens = attribute_pens_[ice_colours ? 1 : 0].data();
    Glyph* const glyphs = glyphs_.data();
    std::uint64_t held = held_by(pen_);
    // The word of the last cell with exact colours, which art gives to runs of cells.
    ColourWords exact_cell{~std::uint64_t{0}, ~std::uint64_t{0}}; // no cell's: no colour's kind is 0xFF
    std::uint64_t exact_pen = 0;
    for (const ArtCell& cell : row) {
        Glyph& glyph = glyphs[cell.ch & 0xFF];
        if (glyph.ch != cell.ch) [[unlikely]] {
            glyph.ch = cell.ch;
            glyph.mask = layer_mask(cell.ch);
            glyph.size = static_cast<std::uint32_t>(put_utf8(glyph.bytes, cell.ch));
        }
        std::uint64_t want;
        if (!cell.fg.exact() && !cell.bg.exact()) [[likely]] {
            want = attribute_pens[cell.attr];
        } else {
            if (const ColourWords w = colours_of(cell); w != exact_cell) {
                exact_cell = w;
                const CellLook look = look_of(cell, ice_colours);
                exact_pen = pen_word(pen_.layer_code(look.fg, codes_[look.fg_index]), look.blink,
                                     pen_.layer_code(look.bg, codes_[look.bg_index]));
            }
            want = exact_pen;
        }
        if (((want ^ held) & glyph.mask) != 0) {
            const bool fg = (glyph.mask & 0xFFFFFFFF) != 0, bg = (glyph.mask >> 32) != 0;
            p = pen_.put(p, fg ? static_cast<ColourCode>(want & 0xFFFFFF) : kAnyColour,
                         bg ? static_cast<ColourCode>(want >> 32) : kAnyColour, (want >> 24 & 1) != 0);
            held = held_by(pen_);
        }
        std::memcpy(p, glyph.bytes, sizeof glyph.bytes); // the room has four bytes a cell
        p += glyph.size;
    }
    line_reset_ = pen_.fg() != kDefaultColour || pen_.bg() != kDefaultColour || pen_.blink() > 0;
    if (line_reset_) p = pen_.put_reset(p);
    size_ = static_cast<std::size_t>(p - text_.get());
    line_open_ = true;
}

void ArtPrinter::finish() {
    if (!line_open_) return;
    char* p = room(ColourPen::kResetBytes + 1);
    if (!line_reset_) p = pen_.put_reset(p);
    *p++ = '\n';
    size_ = static_cast<std::size_t>(p - text_.get());
    line_open_ = false;
}

void print_art(std::string& out, const ArtImage& picture, ColourPen& pen) {
    ArtPrinter printer(pen, picture.palette);
    for (int r = 0; r < picture.rows(); ++r)
        printer.row_scrolled_off(picture.row(r), picture.ice_colours_of(r));
    printer.finish();
    out += printer.text();
}

namespace {

// The canvas sink, with the printer as its row sink, writing the text out
// whenever enough has gathered; a failed write stops the playing.
class PrintSink final : public ArtSink {
public:
    PrintSink(std::FILE* to, ColourPen& pen, int rows) : to_(to), printer_(pen), canvas_(rows, printer_) {}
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
    bool written() { return printer_.text().size() < kOutputBytes || flush(); }
    bool flush() {
        const std::string_view text = printer_.text();
        if (std::fwrite(text.data(), 1, text.size(), to_) != text.size()) error_ = errno != 0 ? errno : EIO;
        printer_.clear_text();
        return error_ == 0;
    }

    std::FILE* to_;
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
