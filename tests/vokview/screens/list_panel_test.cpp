// The list panel over a real directory: the first page, selection colours,
// moving and scrolling both ways, the edges, "No Files!", and the catalogue's
// limits (long names, a directory in the mask, more than 120 files).
#include "list_panel.h"
#include "scratch_dir.h"
#include "test_files.h"
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

using namespace vok;
using vok::testing::ScratchDir;

namespace {

// Three digits with leading zeros keep name order equal to number order up to 999, and put the
// number at characters 3 to 5, where expected_row reads it back: 7 gives "ART007.VOK".
std::string art_name(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "ART%03d.VOK", i);
    return name;
}
std::string artist_of(int i) { return "Artist " + std::to_string(i); }
std::string title_of(int i) { return "Title of piece number " + std::to_string(i); }

// Numbers the files from 1 and puts the same number in name, title and artist, so a row's whole
// text follows from its name. The mask test creates its directory before calling this.
void make_art(int count, const std::string& dir = ".") {
    for (int i = 1; i <= count; ++i)
        test::write_file(dir + "/" + art_name(i), test::art_file("x\r\n", title_of(i), artist_of(i)));
}

// resize cuts as well as fills, so a text longer than the width would come back shortened.
std::string pad(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// The viewer's main screen state around a panel: light grey background and the
// name column current, as the intro leaves them.
struct PanelRig {
    // Members are built in the order they are declared: con needs platform, and panel needs con,
    // catalogue and sauce. Moving one above what it is built from would hand over an object not
    // yet constructed.
    MemoryPlatform platform;
    Console con{platform};
    SauceReader sauce;
    FileCatalogue catalogue;
    ListPanel panel{con, catalogue, sauce};

    PanelRig() {
        con.set_text_background(7);
        con.set_window(kNameColumn.left, kNameColumn.top, kNameColumn.right, kNameColumn.bottom);
    }
    void scan(std::string_view mask = "*.VOK") { panel.scan_catalogue(mask); }
    // Moves one entry at a time, so a large n also tests repeated moves against an end of the
    // list.
    void down(int n = 1) {
        for (int i = 0; i < n; ++i)
            panel.move_selection(Direction::down);
    }
    void up(int n = 1) {
        for (int i = 0; i < n; ++i)
            panel.move_selection(Direction::up);
    }

    // The three columns of one panel row, as "name|artist|description".
    std::string row(int r) const {
        // Panel row 1 is screen row 9. The column ranges include both ends, giving 13, 13 and 38
        // cells, the widths expected_row pads to.
        const Machine& m = con.machine();
        return row_text(m, 8 + r, 5, 17) + "|" + row_text(m, 8 + r, 22, 34) + "|" + row_text(m, 8 + r, 39, 76);
    }
    // What row r must show when `first` is the entry on row 1.
    std::string expected_row(int r, int first) const {
        // With first = 4, row 6 holds entry 4 + 6 - 1 = 9. Rows past the last entry must be blank
        // in all three columns.
        const int entry = first + r - 1;
        if (entry > catalogue.count()) return pad("", 13) + "|" + pad("", 13) + "|" + pad("", 38);
        const std::string name = catalogue.names(entry).name;
        // "ART012.VOK" gives "012" and so 12. This works only for names made by art_name; tests
        // with other names compare row() with a literal instead.
        const int number = std::stoi(name.substr(3, 3));
        return pad(name, 13) + "|" + pad(artist_of(number), 13) + "|" + pad(title_of(number), 38);
    }
    // Checks the page from `first` on with the selection on `selected_row`:
    // texts, and the colours of the written cells (white on blue selected,
    // white on light grey otherwise).
    void expect_page(int first, int selected_row) const {
        // Row and entry are checked separately, so a page that scrolled without the selection
        // following it, or the reverse, fails here.
        EXPECT_EQ(panel.panel_row(), selected_row);
        EXPECT_EQ(panel.selected(), first + selected_row - 1);
        for (int r = 1; r <= kPanelRows; ++r) {
            SCOPED_TRACE("panel row " + std::to_string(r));
            EXPECT_EQ(row(r), expected_row(r, first));
            // A row with no entry has had its blank text checked above; its colours are left out
            // because no entry was written there.
            if (first + r - 1 > catalogue.count()) continue;
            // The high digit is the background and the low one the text: 0x1F is white on blue,
            // 0x7F white on light grey.
            const std::uint8_t attr = r == selected_row ? 0x1F : 0x7F;
            // These widths are the cells an entry fills, not the whole columns: 10 for a name like
            // "ART001.VOK", 12 for the artist, 35 for the title. A generated file name of another
            // length would break the first.
            for (const auto& [left, width] : {std::pair{5, 10}, std::pair{22, 12}, std::pair{39, 35}})
                for (int c = left; c < left + width; ++c)
                    EXPECT_EQ(con.machine().cell(c, 8 + r).attr, attr) << c;
        }
    }
};

TEST(ListPanel, OneFileGivesALiteralFirstPage) {
    ScratchDir dir(ScratchDir::entered);
    make_art(1);
    PanelRig rig;
    rig.scan();
    // Written out in full, so a mistake shared by row() and expected_row() cannot hide a wrong
    // layout.
    EXPECT_EQ(screen_text(rig.con.machine(), 9, 10),
              "    ART001.VOK       Artist 1         Title of piece number 1                   \n"
              "                                                                                \n");
    // Each cell takes two hex digits: offset 8 skips columns 1 to 4, and 20 digits cover columns 5
    // to 14, the ten letters of the name.
    EXPECT_EQ(screen_attrs(rig.con.machine(), 9, 9).substr(8, 20), "1F1F1F1F1F1F1F1F1F1F");
    EXPECT_FALSE(rig.catalogue.no_files());
    EXPECT_EQ(rig.catalogue.count(), 1);
}

TEST(ListPanel, FewerThanSixFilesLeaveTheRestBlankAndStopAtTheEnds) {
    for (int count : {1, 3, 5}) {
        SCOPED_TRACE(count);
        ScratchDir dir(ScratchDir::entered);
        make_art(count);
        PanelRig rig;
        rig.scan();
        rig.expect_page(1, 1);
        // Text and colours of the whole screen are joined, so a move at an end that redraws
        // anything differently is caught, also outside the panel.
        const std::string at_top = screen_text(rig.con.machine()) + screen_attrs(rig.con.machine());
        rig.up();
        EXPECT_EQ(screen_text(rig.con.machine()) + screen_attrs(rig.con.machine()), at_top);
        // With one file this is down(0): the first and last entry are the same row, and both end
        // checks apply to it.
        rig.down(count - 1);
        rig.expect_page(1, count);
        const std::string at_end = screen_text(rig.con.machine()) + screen_attrs(rig.con.machine());
        rig.down();
        EXPECT_EQ(screen_text(rig.con.machine()) + screen_attrs(rig.con.machine()), at_end);
        rig.expect_page(1, count);
    }
}

TEST(ListPanel, ExactlySixFilesNeverScroll) {
    ScratchDir dir(ScratchDir::entered);
    make_art(6);
    PanelRig rig;
    rig.scan();
    rig.expect_page(1, 1);
    for (int row = 2; row <= 6; ++row) {
        rig.down();
        rig.expect_page(1, row);
    }
    // The five moves above reached entry 6; this one has no entry to go to and must neither scroll
    // nor move.
    rig.down();
    rig.expect_page(1, 6);
    rig.up(5);
    rig.expect_page(1, 1);
}

// Nine files on six rows make 4 the highest first entry (9 - 6 + 1). The page stands still while
// the selection moves inside it, and scrolls by one only when the selection would leave it.
TEST(ListPanel, MoreThanSixFilesScrollBothWays) {
    ScratchDir dir(ScratchDir::entered);
    make_art(9);
    PanelRig rig;
    rig.scan();
    rig.expect_page(1, 1);
    rig.down(5);
    rig.expect_page(1, 6);
    rig.down();
    rig.expect_page(2, 6); // scrolled up by one row
    rig.down(2);
    rig.expect_page(4, 6);
    rig.down();
    rig.expect_page(4, 6); // last entry: nothing moves
    // Five moves go from entry 9 to entry 4, all on the visible page, so the page still starts at
    // 4.
    rig.up(5);
    rig.expect_page(4, 1);
    rig.up();
    rig.expect_page(3, 1); // scrolled down by one row
    rig.up(2);
    rig.expect_page(1, 1);
    rig.up();
    rig.expect_page(1, 1);
}

TEST(ListPanel, NoMatchShowsNoFilesAndKeepsTheCount) {
    ScratchDir dir(ScratchDir::entered);
    make_art(2);
    PanelRig rig;
    rig.scan();
    ASSERT_EQ(rig.catalogue.count(), 2);
    rig.con.set_window(kNameColumn.left, kNameColumn.top, kNameColumn.right, kNameColumn.bottom);
    rig.con.clear_screen();
    rig.scan("*.NONE");
    EXPECT_TRUE(rig.catalogue.no_files());
    EXPECT_EQ(rig.catalogue.count(), 0);
    EXPECT_EQ(row_text(rig.con.machine(), 9, 5, 17), "  No Files!  ");
    // 22 digits are 11 cells, columns 5 to 15: the two leading spaces and "No Files!" in dark grey
    // on light grey.
    EXPECT_EQ(screen_attrs(rig.con.machine(), 9, 9).substr(8, 22), "7878787878787878787878");
    EXPECT_EQ(rig.con.machine().cell(16, 9).attr, 0x7F); // the clear before, not the message

    rig.con.clear_screen();
    rig.scan("*.VOK"); // a later scan that finds files lifts it
    EXPECT_FALSE(rig.catalogue.no_files());
    rig.expect_page(1, 1);
}

TEST(ListPanel, LongNamesAreShownCutButOpenedWhole) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("A-VERY-LONG-NAME.VOK", test::art_file("x", "Long title", "Long artist"));
    // This name is the long one without its ending. The mask does not match it, so it is not
    // counted, but a path cut there would open it and show "Decoy".
    test::write_file("A-VERY-LONG-NAME", test::art_file("x", "Decoy", "Decoy"));
    PanelRig rig;
    rig.scan();
    ASSERT_EQ(rig.catalogue.count(), 1);
    EXPECT_EQ(rig.catalogue.names(1).name, "A-VERY-LONG-NAME.VOK");
    EXPECT_EQ(rig.catalogue.names(1).path, "A-VERY-LONG-NAME.VOK");
    // The shown name keeps seven characters, a "~" and the ending, 12 cells in all, while name and
    // path above stay whole.
    EXPECT_EQ(rig.row(1), "A-VERY-~.VOK |Long artist  |Long title                            ");
}

TEST(ListPanel, MaskWithADirectoryListsAndOpensThere) {
    ScratchDir dir(ScratchDir::entered);
    std::filesystem::create_directory("SUB");
    make_art(2, "SUB");
    // Has the same name as a file in SUB. If the directory were dropped on opening, row 1 would
    // show "Wrong file" instead of "Artist 1".
    test::write_file("ART001.VOK", test::art_file("x", "Wrong file", "Wrong file"));
    PanelRig rig;
    rig.scan("SUB/*.VOK");
    ASSERT_EQ(rig.catalogue.count(), 2);
    rig.expect_page(1, 1);
    EXPECT_EQ(rig.catalogue.names(1).path, "SUB/" + rig.catalogue.names(1).name);
}

TEST(ListPanel, EveryFileIsListedAndPagedThrough) {
    ScratchDir dir(ScratchDir::entered);
    make_art(125);
    PanelRig rig;
    rig.scan();
    ASSERT_EQ(rig.catalogue.count(), 125);
    // Entry 125 is 124 moves away; the other six must do nothing. The last page then starts at 125
    // - 5 = 120.
    rig.down(130);
    rig.expect_page(120, 6);
    std::set<std::string> names;
    for (int i = 1; i <= 125; ++i)
        names.insert(rig.catalogue.names(i).name);
    // A set drops duplicates, so 125 names left means no file is listed twice in place of another.
    EXPECT_EQ(names.size(), 125u);
    // A page moves the selection by six rows, keeping its panel row; the ends stop it.
    rig.panel.move_to(1);
    rig.expect_page(1, 1);
    // 1 + 6 = 7 lies just below the page, which scrolls only until entry 7 is on row 6 and so
    // starts at 2. The next step reaches 13 on a page from 8; the step back to 7 lies above that
    // page, so 7 becomes row 1.
    rig.panel.move_by(kPanelRows);
    rig.expect_page(2, 6);
    rig.panel.move_by(kPanelRows);
    rig.expect_page(8, 6);
    rig.panel.move_by(-kPanelRows);
    rig.expect_page(7, 1);
    rig.panel.move_to(rig.catalogue.count());
    rig.expect_page(120, 6);
    rig.panel.move_by(kPanelRows);
    rig.expect_page(120, 6);
    // A step far past an end stops at the end: 125 - 1000 gives entry 1.
    rig.panel.move_by(-1000);
    rig.expect_page(1, 1);
}

} // namespace

namespace {

// CP437 has É, so that name is shown as it is; it has neither Japanese character, and each becomes
// one "?". The expected names are spaced by hand to 13 cells, since pad counts bytes and É takes
// two in UTF-8.
TEST(ListPanel, NamesAreShownInCodePage437AndOpenedAsSpelt) {
    for (const auto& [os_name, shown] :
         {std::pair{"ÉTÉ.VOK", "ÉTÉ.VOK      "}, std::pair{"日本.VOK", "??.VOK       "}}) {
        SCOPED_TRACE(os_name);
        ScratchDir dir(ScratchDir::entered);
        test::write_file(os_name, test::art_file("x", "Summer", "Someone"));
        PanelRig rig;
        rig.scan();
        ASSERT_EQ(rig.catalogue.count(), 1);
        EXPECT_EQ(rig.catalogue.names(1).path, os_name);
        EXPECT_EQ(rig.row(1), std::string(shown) + "|Someone      |Summer" + std::string(32, ' '));
    }
}

} // namespace
