// The file display: a file played line by line to the standard output
// channel in the chosen view mode, one line each 10 ms (or at the pace of a
// modem link), with a key after every 25 lines when pausing is on; then a
// final wait in which the rows that scrolled off the top can be looked at
// again; afterwards the 80x25 mode and the saved main screen come back.
#pragma once

#include "console.h"
#include "scrollback.h"
#include "settings_line.h"

#include <cstdint>
#include <string>

namespace vok {

// The whole display of the file at `path` (the operating system's spelling;
// any file, in the catalogue or not): the main screen saved, the view mode
// set, the art played, the final wait, the main screen put back. A file that
// cannot be opened or read, or a failing standard output, ends the program
// through the run-time error exit.
void show_file(Console& console, const ViewerSettings& settings, const std::string& path);

// The display between the two: the view mode set and the screen cleared, the
// art played, the final wait; the screen is left as the wait leaves it.
// Returns the character code of the key that ended the wait (0: an
// extended key).
std::uint8_t display_file(Console& console, const ViewerSettings& settings, const std::string& path);

// The playing alone, on the screen as it is: the art's lines (everything
// before the first 0x1A and before a SAUCE trailer) with CR LF line ends to
// standard output, paced and paused as `settings` say, until Esc is typed
// (at a pause or at any time before); a file whose record
// asks for iCE colours switches blink off for the screen. The rows the ANSI
// driver scrolls off the top go to `history`.
void play_file(Console& console, const ViewerSettings& settings, const std::string& path, Scrollback& history);

// The final wait: Up and Down move the view one row through the rows of
// `history` and the screen below them, PgUp and PgDn one screen, Home to the
// top and End back to the bottom; any other key ends it, and the screen as it
// was comes back. Returns that key's character code (0: an extended key).
std::uint8_t scroll_back(Console& console, const Scrollback& history);

} // namespace vok
