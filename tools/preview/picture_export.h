// Pictures as files an ANSI editor opens: a raw 80-column .BIN (character and
// attribute pairs, whole rows) and an .ANS (CP437 text with SGR colour codes),
// each ending with a SAUCE record that gives its width and height.
#pragma once

#include "sauce.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vok::picture {

struct ExportInfo {
    std::string title;
    std::string author;
    std::string group = "VOK";
    std::string date = "19940714";
};

// Rows the picture touches, counting a partial last row.
int picture_rows(std::span<const std::uint8_t> bytes);

// The cells in whole rows; cells the picture leaves out (and the attribute of
// an odd last cell) are spaces in light grey on black.
std::vector<std::uint8_t> to_bin(std::span<const std::uint8_t> bytes, const ExportInfo& info);

// Each row's cells up to its last one that is not a blank on black; a row
// shorter than 80 ends with CR LF (but the last), a full row relies on the
// wrap. Characters
// an ANSI driver would act on (BEL, BS, TAB, LF, CR, EOF, ESC) become spaces;
// `replaced` counts them.
std::vector<std::uint8_t> to_ans(std::span<const std::uint8_t> bytes, const ExportInfo& info, int* replaced = nullptr);

} // namespace vok::picture
