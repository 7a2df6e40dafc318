// The settings line: row 22 of the main picture shows the file mask, the view
// mode and screen pausing. ViewerSettings holds the two that the next file
// display uses; the mask is not kept but handed to a rescan and written on
// the line, so what the line shows always equals the settings.
#pragma once

#include "console.h"
#include "list_panel.h"

namespace vok {

inline constexpr int kModeNormal = 3;     // 80x25 colour text
inline constexpr int kModeTall = 3 + 256; // colour text with the 8-pixel font, 80x50

// The text mode a file is shown in, and so its row count.
struct ViewMode {
    int text_mode = kModeNormal;
    constexpr int rows() const { return text_mode == kModeTall ? 50 : 25; }
    constexpr bool operator==(const ViewMode&) const = default;
};
inline constexpr ViewMode kView80x25{kModeNormal};
inline constexpr ViewMode kView80x50{kModeTall};

struct ViewerSettings {
    ViewMode view_mode = kView80x25;
    bool pausing = false; // a key after every 25 lines
    int baud = 0;         // the pace of a modem link of this many bits a second; 0: one line each 10 ms
    AnsiLayout layout = AnsiLayout::by_content; // --layout; by_content: as each file's record and bytes say
};

class SettingsLine {
public:
    SettingsLine(Console& console, ViewerSettings& settings, ListPanel& panel)
        : console_(console), settings_(settings), panel_(panel) {}

    // Reads a mask of up to 12 characters in the mask field and sets it.
    void enter_mask();
    // Writes `mask` upper-cased in the mask field (empty gives "*.VOK"),
    // clears the panel and rescans.
    void set_mask(std::string_view mask);
    void toggle_view_mode();
    void toggle_pausing();

private:
    Console& console_;
    ViewerSettings& settings_;
    ListPanel& panel_;
};

} // namespace vok
