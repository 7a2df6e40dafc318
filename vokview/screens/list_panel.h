// The list panel: the catalogue shown in three console windows of six rows
// (file name, artist, description) inside the boxes of the main picture, with
// one selected row. Panel row r shows entry selected - panel_row + r; the
// selected row is drawn in dark grey, the others in white, all on light grey.
// The artist and description cells are read from each file's SAUCE record
// every time a row is drawn.
#pragma once

#include "console.h"
#include "file_catalogue.h"
#include "sauce_record.h"

#include <string_view>

namespace vok {

inline constexpr int kPanelRows = 6;
inline constexpr Window kNameColumn{5, 9, 17, 14};
inline constexpr Window kArtistColumn{22, 9, 34, 14};
inline constexpr Window kDescriptionColumn{39, 9, 76, 14};
inline constexpr int kSelectedColour = 8;
inline constexpr int kRowColour = 15;

enum class Direction { up, down };

class ListPanel {
public:
    ListPanel(Console& console, FileCatalogue& catalogue, SauceReader& sauce)
        : console_(console), catalogue_(catalogue), sauce_(sauce) {}

    // Scans with the mask and draws the first page, or "  No Files!" in the
    // name column. Expects the name column's window to be current.
    void scan_catalogue(std::string_view mask);
    void move_selection(Direction direction);

    int selected() const { return selected_; }
    int panel_row() const { return panel_row_; }

private:
    enum class Field { name, artist, description };

    void select_window(const Window& w) { console_.set_window(w.left, w.top, w.right, w.bottom); }
    void write_cell(Field field, int entry);
    void blank_row(int row);
    // The previous row in the row colour, the selected one in its own.
    void redraw_selection(int step);
    // One panel row, all three cells, in a colour. The name cell is blanked
    // in the colour before (unseen on blanks, but kept in cell memory as ever).
    void draw_entry(int row, int entry, int colour);
    void draw_row(Field field, const Window& column, int row, int entry);

    Console& console_;
    FileCatalogue& catalogue_;
    SauceReader& sauce_;
    int selected_ = 1;
    int panel_row_ = 1;
};

} // namespace vok
