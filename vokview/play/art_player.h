// The one player of an art file, for the display and --print alike: the file
// opened as art (open_art) is played into a sink, which is all that differs
// between them. Text art (ANSI, and PCBoard and Avatar through their filters)
// is cut at its first 0x1A and at its trailer and split into lines (ended by
// CR, CR LF or a lone LF); a picture format is read whole and handed on a row
// at a time. The canvas sink draws either on an art canvas of the art's width
// and the view mode's height, through the ANSI driver for text, and every row
// leaves to the caller's row sink as soon as nothing can change it any more:
// when it scrolls off the top, and at the end the screen's rows down to the
// last one that shows anything (rows that a clear screen wiped are not handed
// over). Memory stays that of one screen whatever the art's length.
#pragma once

#include "ansi_driver.h"
#include "art_image.h"
#include "art_source.h"
#include "sauce.h"
#include "view_mode.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vok {

// The art's width: the record's TInfo1 for character art (DataType 1) wider
// than 80, else 80 (narrower art is drawn on the 80 columns as it always was).
// A record that claims more than a canvas holds (1,024) is not believed: the
// art is as wide as art without a width, 80.
int art_width(const ArtTrailer& trailer);
// The width such a record claims, which is not believed; 0 for any other.
int unbelieved_width(const ArtTrailer& trailer);
// The width a record of character art gives below 80 (such art is still
// drawn on 80 columns); 0 for any other.
int narrow_width(const ArtTrailer& trailer);

// The layout text art is drawn in: the one chosen by hand, else DOS's for a
// file with a SAUCE record (made in a DOS art editor or for one), else as its
// bytes show.
AnsiLayout art_layout(const ArtTrailer& trailer, AnsiLayout chosen = AnsiLayout::by_content);

// How text art starts.
struct TextStart {
    int width = 80;
    bool ice_colours = false; // the record's iCE flag
    AnsiLayout layout = AnsiLayout::dos;
    Charset charset = Charset::cp437; // of the art's bytes
};

// Where the player puts the art. A call that returns false stops the playing.
class ArtSink {
public:
    virtual ~ArtSink() = default;
    // Text art: its start, then the bytes of each line as they come and each line's end.
    virtual void start_text(const TextStart& start) = 0;
    virtual bool text(std::span<const std::uint8_t> bytes) = 0;
    virtual bool line_end() = 0;
    // A stream's trailer asks for iCE colours: found at its end, before the art's last piece.
    virtual void ice_colours_at_end() = 0;
    // A picture: the whole of it first (its width, palette and iCE mode), then each row.
    virtual void start_picture(const ArtImage& picture) = 0;
    virtual bool row(std::span<const ArtCell> row) = 0;
    // The end of the art, however it ended.
    virtual void finish() = 0;
};

// What playing a file came to.
struct PlayResult {
    enum class Kind { played, read_error, not_art, not_loaded } kind = Kind::played;
    int error = 0;     // read_error: its errno
    std::string why{}; // not_art: the kind of file the record names; not_loaded: the loader's reason
    bool cut = false;  // played, but the picture asked for more cells than are kept
};

// `art` played into `sink` to its end, or until the sink stops it; `layout`
// and `charset` are those chosen by hand (by_content and none when they were
// not). Text art's character set is art_charset's: for a file without a
// record its first bytes (kCharsetLookBytes of a file, what has come of a
// stream) are read before the art starts.
PlayResult play_art(OpenedArt& art, ArtSink& sink, AnsiLayout layout = AnsiLayout::by_content,
                    std::optional<Charset> charset = std::nullopt);

// The art drawn on a canvas of `rows` rows; the rows that leave go to `out`.
class CanvasSink final : public ArtSink {
public:
    CanvasSink(int rows, ArtRowSink& out) : rows_(rows), out_(out) {}
    void start_text(const TextStart& start) override;
    bool text(std::span<const std::uint8_t> bytes) override;
    bool line_end() override;
    void ice_colours_at_end() override { canvas_->ice_colours = true; }
    void start_picture(const ArtImage& picture) override;
    bool row(std::span<const ArtCell> row) override;
    void finish() override;

    // Once started: the canvas, and for text the driver.
    const ArtCanvas* canvas() const { return canvas_ ? &*canvas_ : nullptr; }
    const AnsiDriver* driver() const { return driver_ ? &*driver_ : nullptr; }

private:
    int rows_;
    ArtRowSink& out_;
    std::optional<ArtCanvas> canvas_;
    std::optional<AnsiDriver> driver_;
};

// The whole picture, for tests and small uses: every row, the top one first,
// with the iCE mode it left in (the record's flag, then ESC[?33h/l).
// `file` is the whole file, trailer and all; `name` lends its extension to
// the choice of format.
ArtImage draw_art(std::span<const std::uint8_t> file, ViewMode mode = kView80x25, std::string_view name = {});
// The same for the file at `path`; throws std::system_error with the errno
// value when it cannot be read.
ArtImage draw_art_file(const std::string& path, ViewMode mode = kView80x25);

} // namespace vok
