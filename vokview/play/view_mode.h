// The text mode a file is shown in, and so its row count: what the display
// switches to and the height of the canvas the art is played on.
#pragma once

#include "machine/text_mode.h"

namespace vok {

struct ViewMode {
    TextMode text_mode = TextMode::colour_80x25;
    constexpr int rows() const { return rows_of(text_mode); }
    constexpr bool operator==(const ViewMode&) const = default;
};
inline constexpr ViewMode kView80x25{TextMode::colour_80x25};
inline constexpr ViewMode kView80x50{TextMode::colour_80x50};

} // namespace vok
