// The colour text modes of the emulated PC by their BIOS mode numbers: mode 3,
// 80x25, and mode 3 with the 8-pixel font added (256), which gives 50 rows.
#pragma once

namespace vok {

enum class TextMode : int { colour_80x25 = 3, colour_80x50 = 3 + 256 };

constexpr int rows_of(TextMode mode) { return mode == TextMode::colour_80x50 ? 50 : 25; }

} // namespace vok
