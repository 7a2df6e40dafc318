// The settings line: row 22 of the main picture shows the file mask, the view
// mode and screen pausing. ViewerSettings holds the two that the next file
// display uses; the mask is kept for the field alone (a rescan is handed it),
// so what the line shows always equals the settings.
#pragma once

#include "console.h"
#include "list_panel.h"
#include "viewer_settings.h"

namespace vok {

class SettingsLine {
public:
    SettingsLine(Console& console, ViewerSettings& settings, ListPanel& panel)
        : console_(console), settings_(settings), panel_(panel) {}

    // Reads a mask of up to 12 characters in the mask field and sets it.
    void enter_mask();
    // Writes `mask` upper-cased in the mask field (empty gives "*.VOK"),
    // clears the panel and rescans.
    void set_mask(std::string_view mask);
    // The mask field again for the folder now listed: the mask, or the
    // words that every art file is listed where the usual mask finds nothing.
    void show_mask();
    void toggle_view_mode();
    void toggle_pausing();

private:
    Console& console_;
    ViewerSettings& settings_;
    ListPanel& panel_;
    Text mask_;
};

} // namespace vok
