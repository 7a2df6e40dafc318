// The file display: a file played line by line to the standard output
// channel in the chosen view mode, one line each 10 ms (or at the pace of a
// modem link), with a key after every 25 lines when pausing is on; then a
// final wait in which the rows that scrolled off the top can be looked at
// again; afterwards the 80x25 mode and the saved main screen come back.
#pragma once

#include "art_scrollback.h"
#include "art_window.h"
#include "console.h"
#include "viewer_settings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// The art a display shows, for as long as its picture is on the screen: the
// canvas the driver draws on (the art's width, the view mode's height), the
// rows it scrolled off, and the window the screen shows, which the console
// is told of; it is taken back from the console when this goes.
class ShownArt {
public:
    explicit ShownArt(Console& console) : console_(console) {}
    ~ShownArt() { console_.show_art(nullptr); }
    ShownArt(const ShownArt&) = delete;
    ShownArt& operator=(const ShownArt&) = delete;

    // A fresh canvas (in place of any earlier one) of `width` columns (at least 80) and the screen's rows,
    // all `blank`, shown from its top left.
    void start(int width, ArtCell blank, AnsiLayout layout = AnsiLayout::dos, Charset charset = Charset::cp437);
    ArtWindow& window() { return window_; }
    AnsiLayout layout() const { return layout_; }
    Charset charset() const { return charset_; }
    ArtCanvas& canvas() { return *canvas_; }
    const ArtScrollback& history() const { return *history_; }

private:
    Console& console_;
    std::optional<ArtCanvas> canvas_;
    std::optional<ArtScrollback> history_;
    ArtWindow window_;
    AnsiLayout layout_ = AnsiLayout::dos;
    Charset charset_ = Charset::cp437;
};

// The whole display of the file at `path` (the operating system's spelling;
// any file, in the catalogue or not): the main screen saved, the view mode
// set, the art played, the final wait, the main screen put back. A file that
// cannot be opened or read, or a failing standard output, ends the program
// through the run-time error exit.
// `details`, when given, is run for I at the final wait (the art set aside
// while it runs, shown again after).
using DetailsKey = std::function<void()>;
// `held`, when given, is the file's bytes in memory (a pack's member), `path`
// then only its name, whose extension counts as a file's does.
void show_file(Console& console, const ViewerSettings& settings, const std::string& path,
               const DetailsKey& details = {}, const std::vector<std::uint8_t>* held = nullptr);

// The display between the two: the view mode set and the screen cleared, the
// art played, the final wait (or the notice of a file not shown, until a
// key); the screen is left as the wait leaves it.
// Returns the character code of the key that ended the wait (0: an
// extended key); the notice of a file not shown also goes to `not_shown`.
std::uint8_t display_file(Console& console, const ViewerSettings& settings, const std::string& path, ShownArt& art,
                          std::string* not_shown = nullptr, const DetailsKey& details = {},
                          const std::vector<std::uint8_t>* held = nullptr);

// The playing alone: `art` started at the width the file's record gives
// (above 80 for wide character art, at most 1,024) and shown, then the art's
// lines (everything before the first 0x1A and before a SAUCE trailer) with
// CR LF line ends to standard output, paced and paused as `settings` say
// (a pause shows kPauseMark at the bottom right over the art until its key,
// then the art under it again), until Esc is typed (at a pause or at any
// time before); a file whose record
// asks for iCE colours switches blink off for the art. PCBoard and Avatar
// codes are made the driver's own first. A picture format (BIN, XBin,
// ArtWorx, iCE Draw, TundraDraw) is drawn a row at a time at its own width,
// palette and iCE mode instead, each row paced as a line, and standard output
// gets nothing. Returns the one-line notice that takes the art's place when
// the file is not shown: its record names a kind of file that is not
// character art, or its picture cannot be loaded; else empty.
std::string play_file(Console& console, const ViewerSettings& settings, const std::string& path, ShownArt& art,
                      const std::vector<std::uint8_t>* held = nullptr);

// The final wait: Up and Down move the view one row through the rows that
// scrolled off and the screen below them, PgUp and PgDn one screen, Home to
// the top and End back to the bottom; Left and Right move it 8 columns across
// art wider than 80; I runs `details` when there is one; P switches between
// the text and the picture view on a display that shows images (starting in
// the picture view when `pictures`), elsewhere shows kNoPicturesNotice on
// the view's bottom row until a key; any other key ends it, and the screen
// as it was comes back. Returns that key's character code (0: an extended key).
std::uint8_t scroll_back(Console& console, ShownArt& art, const DetailsKey& details = {}, bool pictures = false);

// What P says, in black on light grey, where the display shows no images.
inline constexpr std::string_view kNoPicturesNotice =
    " This terminal shows no images: P needs kitty graphics or sixel ";

// What a pause shows, in black on light grey, until its key.
inline constexpr std::string_view kPauseMark = " more: any key, Esc stops ";

} // namespace vok
