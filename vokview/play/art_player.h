// Art played onto the art canvas without a terminal: the file's art (cut at
// its first 0x1A and at its SAUCE trailer, lines ended by CR, CR LF or a lone
// LF, exactly as the file display plays it) through the ANSI driver onto a
// canvas of the art's width and the view mode's height. Every row leaves to
// the caller's sink as soon as nothing can change it any more: when it
// scrolls off the top, and at the end the screen's rows down to the last one
// that shows anything (rows that a clear screen wiped are not handed over).
// Memory stays that of one screen whatever the art's length. Used to print
// art as text; the whole picture at once is there for tests.
#pragma once

#include "ansi_driver.h"
#include "art_image.h"
#include "art_lines.h"
#include "sauce.h"
#include "view_mode.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vok {

// The art's width: the record's TInfo1 for character art (DataType 1) wider
// than 80, else 80 (narrower art is drawn on the 80 columns as it always was).
int art_width(const ArtTrailer& trailer);

// The layout text art is drawn in: the one chosen by hand, else DOS's for a
// file with a SAUCE record (made in a DOS art editor or for one), else as its
// bytes show.
AnsiLayout art_layout(const ArtTrailer& trailer, AnsiLayout chosen = AnsiLayout::by_content);

// The art bytes in pieces of any size, as the display plays them.
class ArtPlayer {
public:
    // `width` as the trailer gives it; iCE colours from the record.
    ArtPlayer(int width, ViewMode mode, bool ice_colours, ArtRowSink& sink, AnsiLayout layout = AnsiLayout::dos);
    // False once the art has ended (a 0x1A): later bytes are not art.
    bool feed(std::span<const std::uint8_t> bytes);
    // The end: the screen's rows that show anything go to the sink.
    void finish() { canvas_.flush(); }
    ArtCanvas& canvas() { return canvas_; }
    const AnsiDriver& driver() const { return driver_; }

private:
    ArtCanvas canvas_;
    AnsiDriver driver_;
    ArtLines lines_;
};

// The whole picture, for tests and small uses: every row, the top one first,
// with the iCE mode it left in (the record's flag, then ESC[?33h/l).
// `file` is the whole file, trailer and all.
ArtImage draw_art(std::span<const std::uint8_t> file, ViewMode mode = kView80x25);
// The same for the file at `path`; throws std::system_error with the errno
// value when it cannot be read.
ArtImage draw_art_file(const std::string& path, ViewMode mode = kView80x25);

} // namespace vok
