// What the next file display uses: the view mode, screen pausing and the pace.
#pragma once

#include "view_mode.h"

namespace vok {

struct ViewerSettings {
    ViewMode view_mode = kView80x25;
    bool pausing = false; // a key after every 25 lines
    int baud = 0;         // the pace of a modem link of this many bits a second; 0: one line each 10 ms
};

} // namespace vok
