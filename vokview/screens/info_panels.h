// The two panels drawn over the screen for a key and gone at the next: the
// SAUCE details of one file (every field a person reads and every comment
// line, Up and Down scrolling the comments when they do not fit) and the
// keys of the list. Both are a white-on-blue box over rows 2 to 24; the
// screen under them comes back as it was.
#pragma once

#include "console.h"
#include "sauce_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

inline constexpr int kPanelTop = 2, kPanelBottom = 24, kPanelLeft = 3, kPanelRight = 78;
inline constexpr int kDetailFieldRows = 10; // the fields above the comments
// Comment lines the details panel shows at once.
inline constexpr int kCommentRows = kPanelBottom - kPanelTop - 1 - kDetailFieldRows - 2;

// What the panel says of the file.
struct DetailsOf {
    std::string name;                   // CP437, whole
    std::optional<std::uintmax_t> size; // the file's own size, when known
    std::optional<SauceDetails> sauce;
    std::vector<std::string> description; // a pack's FILE_ID.DIZ, line by line
};

// The panel with comment lines from `first_comment` (0-based) on; no key read.
void draw_details(Console& console, const DetailsOf& details, int first_comment = 0);
// Draws it and reads keys until one that is not Up or Down; the screen under
// it comes back after (kept apart from the console's saved screen).
void details_panel(Console& console, const DetailsOf& details);

// The keys of the list (and of a display), drawn; no key read.
void draw_help(Console& console);
void help_panel(Console& console);

} // namespace vok
