// The list panel: the catalogue shown in three console windows of six rows
// (file name, artist, description) inside the boxes of the main picture, with
// one selected row, and two lines around it: above the boxes where the list
// is (the folder, the search text, how many entries match of how many and
// the sort), below them the selected entry whole (its full name, format, size
// and SAUCE date). Panel row r shows entry selected - panel_row + r; the
// selected row is a bar of white on blue, the others white on light grey.
// A name longer than its cell keeps its extension behind a cut mark '~'.
// The artist and description cells come from each file's SAUCE record,
// read the first time its row is drawn.
#pragma once

#include "console.h"
#include "file_catalogue.h"
#include "sauce_record.h"

#include <string>
#include <string_view>

namespace vok {

inline constexpr int kPanelRows = 6;
inline constexpr Window kNameColumn{5, 9, 17, 14};
inline constexpr Window kArtistColumn{22, 9, 34, 14};
inline constexpr Window kDescriptionColumn{39, 9, 76, 14};
inline constexpr int kPlaceRow = 5;   // where the list is
inline constexpr int kDetailRow = 16; // the selected entry
inline constexpr std::uint8_t kSelectedAttr = 0x1F;
inline constexpr std::uint8_t kRowAttr = 0x7F;
inline constexpr std::uint8_t kLineAttr = 0x1F; // the two lines, on the picture's blue
inline constexpr int kNoFilesColour = 8;
inline constexpr std::uint8_t kNoticeAttr = 0x4F; // white on red

enum class Direction { up, down };

class ListPanel {
public:
    ListPanel(Console& console, FileCatalogue& catalogue, SauceReader& sauce)
        : console_(console), catalogue_(catalogue), sauce_(sauce) {}

    // Scans with the mask and draws the first page, or "  No Files!" in the
    // name column.
    void scan_catalogue(std::string_view mask);
    void move_selection(Direction direction) { move_by(direction == Direction::up ? -1 : 1); }
    // By `rows` entries (a page is kPanelRows), stopping at the ends.
    void move_by(int rows);
    void move_to(int entry);
    // The catalogue's view changed (search, sort, a folder entered): the
    // selection goes to `entry` (or the last) on the page drawn anew.
    void reshow(int entry = 1);
    // One line on the selected entry's row in its place until the next
    // move: why a pack or a member could not be opened.
    void show_notice(std::string_view text);
    // The place line with `typing` in place of the folder while a search text is typed.
    void draw_place(std::string_view typing = {}, bool typing_search = false);

    const FileCatalogue& catalogue() const { return catalogue_; }
    int selected() const { return selected_; }
    int panel_row() const { return panel_row_; }

private:
    void draw_page();
    void draw_row(int row);
    void draw_detail();
    void write_cells(int row, int entry, std::uint8_t attr);
    void line(int row, std::string_view left, std::string_view right);

    Console& console_;
    FileCatalogue& catalogue_;
    SauceReader& sauce_;
    int selected_ = 1;
    int panel_row_ = 1;
};

// The folder the catalogue lists as a person reads it: the whole path, CP437.
std::string shown_folder(const FileCatalogue& catalogue);

} // namespace vok
