// What the next file display uses: the view mode, screen pausing, the pace
// and the layout and character set of text art.
#pragma once

#include "ansi_driver.h"
#include "view_mode.h"

#include <optional>

namespace vok {

struct ViewerSettings {
    ViewMode view_mode = kView80x25;
    bool pausing = false; // a key after every 25 lines
    int baud = 0;         // the pace of a modem link of this many bits a second; 0: one line each 10 ms
    AnsiLayout layout = AnsiLayout::by_content; // --layout; by_content: as each file's record and bytes say
    std::optional<Charset> charset{};           // --charset; none: as each file's record and bytes say
    bool pictures = false;                      // --pictures: the final wait starts in the picture view
};

} // namespace vok
