// The settings line: the two toggles and their labels, and mask entry with
// its cut, upper-casing, Esc, the empty mask and the rescan it triggers.
#include "scratch_dir.h"
#include "settings_line.h"
#include "test_files.h"
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

using namespace vok;
using vok::testing::ScratchDir;

namespace {

// A SettingsLine wired to its own console, catalogue and panel, so each test starts from fresh
// settings. Members are built in declaration order, and the console, the panel and the line each
// take references to members above them, so reordering the fields would hand out objects not yet
// built.
struct SettingsRig {
    MemoryPlatform platform;
    Console con{platform};
    SauceReader sauce;
    FileCatalogue catalogue;
    ListPanel panel{con, catalogue, sauce};
    ViewerSettings settings;
    SettingsLine line{con, settings, panel};

    SettingsRig() {
        // Light grey background and the name column's window are what the line finds when the list
        // has just been drawn, so the tests also show that it reaches row 22 from a window that
        // doesn't contain it.
        con.set_text_background(7);
        con.set_window(kNameColumn.left, kNameColumn.top, kNameColumn.right, kNameColumn.bottom);
    }
    std::string settings_row() const { return row_text(con.machine(), 22); }
    // Columns 14 to 26 are 13 cells, one more than the 12 characters a mask can keep, so the last
    // cell of a finished mask is blank.
    std::string mask_field() const { return row_text(con.machine(), 22, 14, 26); }
};

TEST(SettingsLine, TogglesWriteTheirLabelsInDarkGrey) {
    SettingsRig rig;
    rig.line.toggle_pausing();
    EXPECT_TRUE(rig.settings.pausing);
    // The label is padded to three cells so that writing ON over OFF leaves no stray F.
    EXPECT_EQ(row_text(rig.con.machine(), 22, 72, 74), "ON ");
    rig.line.toggle_view_mode();
    EXPECT_EQ(rig.settings.view_mode, kView80x50);
    EXPECT_EQ(rig.settings.view_mode.rows(), 50);
    EXPECT_EQ(row_text(rig.con.machine(), 22, 44, 48), "80x50");
    // Two hex digits stand for each cell, so column c starts at (c - 1) * 2: column 44 gives 86,
    // with 10 digits for the five cells of 80x50, and column 72 gives 142, with 6 digits for the
    // three cells of ON.
    EXPECT_EQ(screen_attrs(rig.con.machine(), 22, 22).substr(86, 10), "7878787878");
    EXPECT_EQ(screen_attrs(rig.con.machine(), 22, 22).substr(142, 6), "787878");

    // A second toggle must restore both the values and the labels.
    rig.line.toggle_pausing();
    rig.line.toggle_view_mode();
    EXPECT_FALSE(rig.settings.pausing);
    EXPECT_EQ(rig.settings.view_mode, kView80x25);
    EXPECT_EQ(rig.settings.view_mode.rows(), 25);
    // The whole row is compared to show that nothing outside the labels was touched: 43 + 5 + 23 +
    // 3 + 6 = 80 columns.
    EXPECT_EQ(rig.settings_row(), std::string(43, ' ') + "80x25" + std::string(23, ' ') + "OFF" + "      ");
}

TEST(SettingsLine, MaskIsCutUpperCasedAndDefaults) {
    struct Case {
        const char* typed;
        const char* field;
    };
    // Keys as typed, then the 13 cells expected afterwards. A \x escape swallows any hex digits
    // that follow it, so a case that types a letter from a to f right after Esc needs its literal
    // split in two.
    const Case cases[] = {
        {"*.vok\r", "*.VOK        "},
        {"\r", "*.VOK        "},
        {"art*.vokabulary\r", "ART*.VOKABUL "}, // 15 typed, 12 kept
        {"old\x1b*.x\r", "*.X          "},      // Esc empties the line and keeps reading
        {"ab\x08\x08\x1b\r", "*.VOK        "},  // nothing left: the default
        {"   \r", "             "},             // spaces are a mask of their own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new empty folder for each case keeps files in the real working directory from matching
        // the mask, which the no_files check below depends on.
        ScratchDir dir(ScratchDir::entered);
        SettingsRig rig;
        rig.platform.type(c.typed);
        rig.line.enter_mask();
        EXPECT_EQ(rig.mask_field(), c.field);
        // Zero keys left shows that entry read up to the Enter and, in the Esc case, did not stop
        // early.
        EXPECT_EQ(rig.platform.keys_left(), 0u);
        EXPECT_EQ(rig.con.machine().cell(14, 22).attr, 0x78);
        EXPECT_TRUE(rig.catalogue.no_files());
    }
}

TEST(SettingsLine, AShortMaskSetDirectlyReplacesTheWholeField) {
    ScratchDir dir(ScratchDir::entered);
    SettingsRig rig;
    // Row 22 lies outside the name column's window, so the full screen is opened before the row is
    // written.
    rig.con.set_window(1, 1, 80, 25);
    rig.con.goto_xy(1, 22);
    // The old mask starts at column 14 and View at column 28, so the field's 13 cells end just
    // before the blank in column 27.
    rig.con.write_text("Default:     *.VOK         View");
    rig.line.set_mask("*");
    // One character replaces five: without padding to the field's width the old mask would show
    // through as **VOK.
    EXPECT_EQ(rig.mask_field(), "*            ");
    EXPECT_EQ(row_text(rig.con.machine(), 22, 27, 31), " View");
    EXPECT_EQ(rig.con.machine().cell(15, 22).attr, 0x78);
}

TEST(SettingsLine, FieldIsBlankedWhileTypingAndTheRowScrollsAtItsLastColumn) {
    SettingsRig rig;
    rig.con.set_window(1, 1, 80, 25);
    rig.con.goto_xy(1, 22);
    rig.con.write_text("Default:     *.VOK         View");
    rig.platform.type("ABC");
    // No Enter is scripted, so the exception stops entry halfway and leaves the screen as it looks
    // while the user is still typing.
    EXPECT_THROW(rig.line.enter_mask(), KeysExhausted);
    EXPECT_EQ(rig.mask_field(), "ABC          ");
    // The old mask is gone but the text on both sides of the field stays, so the blanking is
    // confined to columns 14 to 26.
    EXPECT_EQ(row_text(rig.con.machine(), 22, 1, 13), "Default:     ");
    EXPECT_EQ(row_text(rig.con.machine(), 22, 27, 31), " View");
    EXPECT_EQ(rig.con.machine().cell(14, 22).attr, 0x78);

    // The echo of a 13th character in the field's last column scrolls its one-row window.
    SettingsRig full;
    full.con.set_window(1, 1, 80, 25);
    full.con.goto_xy(1, 21);
    full.con.write_text("row above");
    full.con.goto_xy(1, 23);
    full.con.write_text("row below");
    full.platform.type("ABCDEFGHIJKLM");
    EXPECT_THROW(full.line.enter_mask(), KeysExhausted);
    EXPECT_EQ(full.mask_field(), "             ");
    // The machine's cursor is in screen coordinates: after the scroll it is back at the field's
    // first column, not at column 1.
    EXPECT_EQ(full.con.machine().cursor, (ScreenPos{14, 22}));
    // Rows 21 and 23 keep their text, which shows that the scroll moved the field's window and not
    // the screen.
    EXPECT_EQ(row_text(full.con.machine(), 21, 1, 9), "row above");
    EXPECT_EQ(row_text(full.con.machine(), 23, 1, 9), "row below");
}

TEST(SettingsLine, MaskEntryClearsThePanelAndRescansFromEntryOne) {
    ScratchDir dir(ScratchDir::entered);
    for (int i = 1; i <= 8; ++i)
        test::write_file("F" + std::to_string(i) + ".VOK", test::art_file("x", "Title " + std::to_string(i), "Artist"));
    test::write_file("ONLY.ANS", test::art_file("x", "Other title", "Other"));
    SettingsRig rig;
    rig.panel.scan_catalogue("*.VOK");
    // Seven steps from entry 1 reach entry 8, beyond the six rows of the panel, so the list has
    // scrolled by the time the mask changes.
    for (int i = 0; i < 7; ++i)
        rig.panel.move_selection(Direction::down);
    // If the selection never left entry 1, the check for 1 after the rescan would prove nothing.
    ASSERT_EQ(rig.panel.selected(), 8);

    // Typed in lower case but matched against ONLY.ANS, so the scan gets the upper-cased mask.
    rig.platform.type("*.ans\r");
    rig.line.enter_mask();
    EXPECT_EQ(rig.panel.selected(), 1);
    EXPECT_EQ(rig.panel.panel_row(), 1);
    EXPECT_EQ(rig.catalogue.count(), 1);
    // The single match fills row 9; rows 10 and 11 must be blank, or entries of the longer list
    // would be left standing.
    EXPECT_EQ(screen_text(rig.con.machine(), 9, 11),
              "    ONLY.ANS         Other            Other title                               \n"
              "                                                                                \n"
              "                                                                                \n");

    rig.platform.type("\r"); // the same default mask again: rescans all the same
    rig.line.enter_mask();
    EXPECT_EQ(rig.catalogue.count(), 8);
    EXPECT_EQ(rig.panel.selected(), 1);
    EXPECT_EQ(rig.mask_field(), "*.VOK        ");

    // A mask without matches must also clear the eight entries drawn before it, leaving just the
    // message.
    rig.platform.type("*.none\r");
    rig.line.enter_mask();
    EXPECT_EQ(screen_text(rig.con.machine(), 9, 10),
              "      No Files!                                                                 \n"
              "                                                                                \n");
    EXPECT_EQ(rig.catalogue.count(), 0);
    EXPECT_EQ(rig.con.machine().cursor_shape, CursorShape::standard); // entry leaves the cursor alone
}

} // namespace
