// Art as text for any terminal: the rows of art written as UTF-8 lines with
// SGR colours, so a pager, a login banner or a plain `cat` shows the picture.
// Attribute colours are those of the art's palette (the PC's power-on one
// unless a format brings its own), exact colours as exact as the depth
// allows, all through one pen. Rows are written as they leave the canvas, so
// a file of any length is printed in the memory of one screen.
#pragma once

#include "art_player.h"
#include "art_source.h"
#include "colour_pen.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vok {

// The canvas's sink for printing: each row that leaves is added to the
// printer's text as one line of all its cells (blanks on black too: they are
// the art's black, not the terminal's default background). A line that set
// colours ends with SGR 0, and so does the last line in any case, so the
// terminal is left in its default colours after each line. `pen` starts as
// the caller's terminal is and is left as the output leaves it. A row is
// shown in the iCE mode in force when it left: a later ESC[?33h changes only
// the rows after.
class ArtPrinter : public ArtRowSink {
public:
    explicit ArtPrinter(ColourPen& pen, const std::array<Rgb8, 16>& palette = kVgaAttributePalette);
    // The palette the attribute colours come from from now on (kept by reference).
    void use_palette(const std::array<Rgb8, 16>& palette) { palette_ = &palette; }
    void row_scrolled_off(std::span<const ArtCell> row, bool ice_colours) override;
    // The last line's end; nothing when no row was written.
    void finish();

    // The text written since the last clear_text().
    std::string_view text() const { return {text_.get(), size_}; }
    void clear_text() { size_ = 0; }

private:
    // The pen's codes for the palette in use, and the attribute pens of them, kept until it changes.
    void code_palette();
    // Where `bytes` more of text can be written, after what is there.
    char* room(std::size_t bytes);

    // Rows are written straight into this buffer, which grows to the longest
    // text that was asked for between two clear_text() calls.
    std::unique_ptr<char[]> text_;
    std::size_t size_ = 0, capacity_ = 0;
    ColourPen& pen_;
    const std::array<Rgb8, 16>* palette_;
    std::array<Rgb8, 16> coded_{}; // the palette the codes are of
    std::array<ColourCode, 16> codes_{};
    // The pen word (art_print.cpp) a cell without exact colours asks for, by
    // iCE mode and attribute: most cells are such, and need no look of their own.
    std::array<std::array<std::uint64_t, 256>, 2> attribute_pens_{};
    // The UTF-8 and layers of characters met, by the character's low byte:
    // art draws with few characters, most of them again and again. The mask
    // has all ones in the halves of a pen word whose layers the character shows.
    struct Glyph {
        char32_t ch = 0xFFFFFFFF; // no character
        char bytes[4];
        std::uint64_t mask;
        std::uint32_t size;
    };
    std::array<Glyph, 256> glyphs_{};
    bool line_open_ = false; // a line was written whose "\n" is still to come
    bool line_reset_ = false;
};

// The whole picture at once.
void print_art(std::string& out, const ArtImage& picture, ColourPen& pen);

// What printing one input came to.
struct PrintOutcome {
    enum class Kind { printed, read_error, write_error, not_art, not_loaded } kind = Kind::printed;
    int error = 0;                 // errno of a failed read or write
    std::string why{};             // not_art: the kind of file the record names; not_loaded: the loader's reason
    bool cut = false;              // printed, but the picture asked for more cells than are kept
    std::uint32_t open_string = 0; // printed, but the art's last bytes were inside a control string never ended
    int unbelieved_width = 0;      // printed 80 wide, as its record claims more columns than a canvas holds
};

// The art of `fd` (a file or a stream, see open_art) played by the one player
// and written to `to` as its rows leave the canvas: a record of a kind of
// file that is not character art is refused before anything is written, a
// picture format is written row by row at its own width and palette, text
// art at the width its record gives, laid out in `layout` (by_content: as
// art_layout says), its bytes read in `charset` (none: as play_art says). A
// stream's trailer found at its end lends its iCE flag to the rows still on
// the screen.
PrintOutcome print_art_stream(int fd, std::FILE* to, ColourPen& pen, ViewMode mode, const std::string& name = {},
                              AnsiLayout layout = AnsiLayout::by_content,
                              std::optional<Charset> charset = std::nullopt);
// The same from any source (a file held in memory, a pack's member), `name`
// lending its extension as a file's name does.
PrintOutcome print_art_source(ArtSource& source, std::FILE* to, ColourPen& pen, ViewMode mode, const std::string& name,
                              AnsiLayout layout = AnsiLayout::by_content,
                              std::optional<Charset> charset = std::nullopt);

} // namespace vok
