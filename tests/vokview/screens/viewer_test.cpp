// Whole runs of the viewer on the in-memory machine: start-up, the command
// table with its conditions and extended keys, the exit screen.
#include "images.h"
#include "program_exit.h"
#include "scratch_dir.h"
#include "test_files.h"
#include "testing/memory_platform.h"
#include "viewer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vok;
using vok::testing::ScratchDir;

namespace {

// Second bytes of extended keys, which arrive after a 0. Each equals the ASCII code of a command's
// capital letter: 72 is H, 80 is P, 77 is M, 83 is S and 68 is D, which are the pairs the dispatch
// test checks.
constexpr std::uint8_t kUp = 72, kDown = 80, kRight = 77, kDelete = 83, kF10 = 68;

// The screen's text and colours but for the row that names the folder,
// which differs between two rigs' scratch folders.
std::string screen_but_place(const Machine& m) {
    // Row 5 is left out of both the text and the colours, so a change confined to that row goes
    // unnoticed by the tests that compare with this.
    return screen_text(m, 1, 4) + screen_text(m, 6, 25) + screen_attrs(m, 1, 4) + screen_attrs(m, 6, 25);
}

// A viewer in a scratch folder of its own. The folder is the first member, so it is entered before
// the viewer is built and removed after the viewer is gone. The files are written in the
// constructor's body, once the viewer exists but before it runs, which is early enough because the
// folder is scanned during the run.
struct ViewerRig {
    ScratchDir dir{ScratchDir::entered};
    MemoryPlatform platform;
    Console con{platform};
    Viewer viewer{con};

    explicit ViewerRig(int files = 3) {
        // File n holds the text "art n", so what reaches standard output tells which file was
        // shown. With 0 files the folder stays empty.
        for (int i = 1; i <= files; ++i)
            test::write_file("F" + std::to_string(i) + ".VOK",
                             test::art_file("art " + std::to_string(i) + "\r\n", "Title", "Artist"));
    }
    // Runs to the end; the exit code.
    int run() {
        // The viewer ends by throwing ProgramExit, so its code is picked up here.
        try {
            viewer.run();
        } catch (const ProgramExit& e) {
            return e.code;
        }
        // A plain return from the viewer gives -1, which no exit code expected in these tests
        // matches.
        return -1;
    }
    // Runs until the script is used up.
    void run_dry() { EXPECT_THROW(viewer.run(), KeysExhausted); }
};

TEST(Viewer, IntroWaitsWithTheCursorAtRow16) {
    ViewerRig rig;
    // With no keys scripted, the first read throws, which freezes the screen at the intro.
    rig.run_dry();
    EXPECT_EQ(rig.con.machine().cursor, (ScreenPos{1, 16}));
    EXPECT_EQ(rig.con.machine().cursor_shape, CursorShape::standard);
}

TEST(Viewer, MainScreenListsTheFilesAndWaitsForACommand) {
    ViewerRig rig;
    // The first key only leaves the intro; the run then stops at the main screen's first read.
    rig.platform.type("x");
    rig.run_dry();
    EXPECT_EQ(rig.viewer.catalogue().count(), 3);
    EXPECT_EQ(rig.viewer.panel().selected(), 1);
    EXPECT_EQ(rig.con.machine().cursor_shape, CursorShape::hidden);
    EXPECT_EQ(rig.con.window(), (Window{5, 9, 17, 14})); // the first page ends in the name column
    // Row 9 holds the selected entry in white on blue, and row 10 an unselected one in white on
    // light grey.
    EXPECT_EQ(rig.con.machine().cell(5, 9).attr, 0x1F);
    EXPECT_EQ(rig.con.machine().cell(5, 10).attr, 0x7F);
    EXPECT_EQ(rig.viewer.settings().view_mode, kView80x25);
    EXPECT_EQ(rig.viewer.settings().pausing, false);
}

TEST(Viewer, EscShowsTheExitScreenAndEndsWithZero) {
    ViewerRig rig;
    rig.platform.type("x\x1b");
    EXPECT_EQ(rig.run(), 0);
    // The exit screen must hand back a full window, a visible cursor and plain light grey on
    // black, whatever the list had set.
    EXPECT_EQ(rig.con.machine().cursor, (ScreenPos{1, 22}));
    EXPECT_EQ(rig.con.machine().cursor_shape, CursorShape::normal);
    EXPECT_EQ(rig.con.window(), (Window{1, 1, 80, 25}));
    EXPECT_EQ(rig.con.text_attr(), 0x07);
    EXPECT_EQ(rig.platform.keys_left(), 0u);
}

TEST(Viewer, CommandKeysDispatchByTheTable) {
    // The keys are a function and not a string because extended keys can't be written as typed
    // text.
    struct Case {
        const char* what;
        std::function<void(MemoryPlatform&)> keys;
        ViewMode view_mode;
        int pausing, selected;
    };
    // Toggles are pressed an odd number of times so that a missed key shows: "mM m" is three
    // presses and ends in 80x50, the space counting for nothing. Moves are checked against the
    // ends of the list: p, P and Down would lead from 1 to 4, but with three files the selection
    // stops at 3. After a mask entry the selection is back at 1, which is how the F10 case shows
    // that D ran.
    const Case cases[] = {
        {"m and M", [](MemoryPlatform& p) { p.type("mM m"); }, kView80x50, 0, 1},
        {"Right acts as M", [](MemoryPlatform& p) { p.press_extended(kRight); }, kView80x50, 0, 1},
        {"s and Delete",
         [](MemoryPlatform& p) {
             p.type("s");
             p.press_extended(kDelete);
             p.type("S");
         },
         kView80x25, 1, 1},
        {"p, P and Down",
         [](MemoryPlatform& p) {
             p.type("pP");
             p.press_extended(kDown);
         },
         kView80x25, 0, 3},
        {"h and Up",
         [](MemoryPlatform& p) {
             p.type("PPh");
             p.press_extended(kUp);
         },
         kView80x25, 0, 1},
        {"F10 acts as D",
         [](MemoryPlatform& p) {
             p.type("P");
             p.press_extended(kF10);
             p.type("\x1b\r");
         },
         kView80x25, 0, 1},
        {"Esc in a display and in mask entry",
         [](MemoryPlatform& p) {
             p.type("ps\r\x1bk"
                    "d\x1b\r"
                    "P");
         },
         kView80x25, 1, 2},
        {"other keys do nothing", [](MemoryPlatform& p) { p.type("xq1 \t"); }, kView80x25, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewerRig rig;
        // Leaves the intro, so that the case's own keys all go to the command table.
        rig.platform.type("x");
        c.keys(rig.platform);
        // This Esc must be the one that ends the run. Had an earlier one done so, keys would be
        // left over and the last check would fail.
        rig.platform.type("\x1b");
        EXPECT_EQ(rig.run(), 0);
        EXPECT_EQ(rig.viewer.settings().view_mode, c.view_mode);
        EXPECT_EQ(rig.viewer.settings().pausing, c.pausing);
        EXPECT_EQ(rig.viewer.panel().selected(), c.selected);
        EXPECT_EQ(rig.platform.keys_left(), 0u);
    }
}

TEST(Viewer, AnExtendedKeyLeavingTheIntroActsInTheFirstPass) {
    ViewerRig rig;
    // The key arrives as 0 and then 80. If the intro dropped both bytes, the selection would still
    // be 1.
    rig.platform.press_extended(kDown);
    rig.run_dry();
    EXPECT_EQ(rig.viewer.panel().selected(), 2);
}

TEST(Viewer, EnterShowsTheSelectedFileAndComesBack) {
    ViewerRig rig;
    rig.platform.type("xP");
    rig.run_dry();
    // The reference is a run stopped at the same point, with entry 2 selected but never shown.
    const std::string main_screen = screen_but_place(rig.con.machine());
    const std::string name = rig.viewer.catalogue().names(2).name;

    ViewerRig shown;
    // P selects entry 2, Enter shows it and k answers the wait at its end.
    shown.platform.type("xP\rk");
    shown.run_dry();
    // The digit after the F in the entry's name is the number in its art: F2.VOK must give "art
    // 2". The end-of-file byte and the SAUCE record behind the text must not be sent.
    EXPECT_EQ(shown.platform.stdout_bytes, "art " + name.substr(1, 1) + "\r\n");
    EXPECT_EQ(screen_but_place(shown.con.machine()), main_screen);
}

TEST(Viewer, PanelsOverTheListAndTheArtLeaveTheMainScreenAsItWas) {
    ViewerRig rig;
    // Entry 2 is selected in the reference and in each case, so the compared screens show the same
    // highlighted row.
    rig.platform.type("xP");
    rig.run_dry();
    const std::string main_screen = screen_but_place(rig.con.machine());
    struct Case {
        const char* what;
        std::function<void(MemoryPlatform&)> keys;
    };
    // The display keeps the main screen in the console's saved screen while a
    // panel over its art is up: the panel must not take that place.
    const Case cases[] = {
        {"details from the list", [](MemoryPlatform& p) { p.type("i"); }},
        {"details at the final wait", [](MemoryPlatform& p) { p.type("\ri"); }},
        {"help on ?", [](MemoryPlatform& p) { p.type("?"); }},
        {"help on F1", [](MemoryPlatform& p) { p.press_extended(59); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewerRig back;
        back.platform.type("xP");
        c.keys(back.platform);
        back.platform.type("kk"); // the panel's key, then the final wait's if there is one
        // Cases that opened the panel from the list have not shown the art yet, so Enter and k do
        // it now. For them the second k reaches the list, where it does nothing.
        if (std::string_view(c.what).find("final") == std::string_view::npos) back.platform.type("\rk");
        back.run_dry();
        // The text appears exactly once: a panel opened over the art must not send the file again.
        EXPECT_EQ(back.platform.stdout_bytes, "art 2\r\n");
        EXPECT_EQ(screen_but_place(back.con.machine()), main_screen);
        EXPECT_EQ(back.viewer.panel().selected(), 2);
    }
}

TEST(Viewer, EscTakesBackASearchBeforeItLeaves) {
    // Three scripts, each one step longer, since a run can only be inspected where it stops: the
    // search leaves one entry, the first Esc brings back all three, and the second ends the
    // viewer.
    ViewerRig rig;
    rig.platform.type("x/F2\r");
    rig.run_dry();
    EXPECT_EQ(rig.viewer.catalogue().count(), 1);
    ViewerRig cleared;
    cleared.platform.type("x/F2\r\x1b");
    cleared.run_dry();
    EXPECT_EQ(cleared.viewer.catalogue().count(), 3);
    ViewerRig leaves;
    leaves.platform.type("x/F2\r\x1b\x1b");
    EXPECT_EQ(leaves.run(), 0);
}

TEST(Viewer, LongNamesAndEntriesOfAnotherDirectoryOpenTheirOwnFiles) {
    ViewerRig rig(0);
    test::write_file("A-VERY-LONG-NAME.VOK", "the long one\r\n");
    // The decoy's name is the first 12 characters of the long one. Opening a file by a name cut to
    // that length would show this text instead.
    test::write_file("A-VERY-LONG-", "decoy under the cut name\r\n");
    std::filesystem::create_directory("ART");
    test::write_file("ART/ONE.VOK", test::art_file("from the directory\r\n", "Elsewhere", "Away"));
    // It has the same bare name as the file in ART, so opening by name without the directory would
    // pick this one.
    test::write_file("ONE.VOK", "decoy in the current directory\r\n");
    rig.platform.type("x");
    rig.platform.type("dA-VERY*.VOK\rP\rk"); // below the folder ART
    rig.platform.type("dART/*.VOK\r\rk\x1b");
    EXPECT_EQ(rig.run(), 0);
    // Both files in the order they were shown, and neither decoy.
    EXPECT_EQ(rig.platform.stdout_bytes, "the long one\r\nfrom the directory\r\n");
    // The list shows the bare name, while the path keeps the directory needed to open the file.
    EXPECT_EQ(rig.viewer.catalogue().names(1).name, "ONE.VOK");
    EXPECT_EQ(rig.viewer.catalogue().names(1).path, "ART/ONE.VOK");
}

TEST(Viewer, WithoutFilesOnlyDMSAndEscWork) {
    ViewerRig rig(0);
    rig.platform.type("x");
    rig.run_dry();
    // The empty list's screen is the reference for the keys that must do nothing.
    const std::string screen = screen_but_place(rig.con.machine());
    EXPECT_TRUE(rig.viewer.catalogue().no_files());

    ViewerRig keys(0);
    // Enter, both cases of H and P, and Down all need an entry to act on; none may change the
    // screen or send output.
    keys.platform.type("x\rHPhp");
    keys.platform.press_extended(kDown);
    keys.run_dry();
    EXPECT_EQ(screen_but_place(keys.con.machine()), screen);
    EXPECT_EQ(keys.platform.stdout_bytes, "");

    ViewerRig others(0);
    // The empty mask finds nothing again, and Esc still leaves with 0.
    others.platform.type("xmsd\r\x1b");
    EXPECT_EQ(others.run(), 0);
    EXPECT_EQ(others.viewer.settings().view_mode, kView80x50);
    EXPECT_EQ(others.viewer.settings().pausing, true);
}

} // namespace

namespace {

// True for the cells the panel writes itself: columns 3 to 78 of its two single lines, and rows 9
// to 14 within the three column windows. The gaps between the windows count as picture.
bool in_panel(int col, int row) {
    if ((row == kPlaceRow || row == kDetailRow) && col >= 3 && col <= 78) return true;
    if (row < 9 || row > 14) return false;
    for (const Window& w : {kNameColumn, kArtistColumn, kDescriptionColumn})
        if (col >= w.left && col <= w.right) return true;
    return false;
}

TEST(Viewer, MainPictureFramesTheCellsTheViewerWrites) {
    const auto& image = images::view_main_image.bytes;
    // Two bytes a cell makes 1939 cells: 24 full rows and the first 19 columns of row 25.
    ASSERT_EQ(image.size(), 3878u);
    auto picture_cell = [&](int col, int row) {
        // Columns and rows count from 1, character before colour: column 14 of row 22 is at (21 *
        // 80 + 13) * 2 = 3386.
        const std::size_t at = static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2);
        // Cells beyond the image's end read as blanks on black. The first is column 20 of row 25,
        // whose offset is 3878.
        return at + 1 < image.size() ? Cell{image[at], image[at + 1]} : Cell{' ', 0x07};
    };
    // The panel's windows are blank light grey in the picture, and the
    // settings line holds the initial values where the commands write theirs.
    for (int row = 9; row <= 14; ++row) {
        for (int col = 1; col <= 80; ++col) {
            // Rows 9 to 14 also hold the frame and the gaps, which are not blank cells of the
            // panel.
            if (!in_panel(col, row)) continue;
            EXPECT_EQ(picture_cell(col, row).ch, ' ') << col << "," << row;
            EXPECT_EQ(attr_background(picture_cell(col, row).attr), 7) << col << "," << row;
        }
    }
    auto picture_text = [&](int col, int row, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(picture_cell(col + i, row).ch);
        return s;
    };
    // These must agree with what SettingsLine writes at the same columns, since the viewer starts
    // with the picture's values on screen.
    EXPECT_EQ(picture_text(14, 22, 13), "*.VOK        ");
    EXPECT_EQ(picture_text(44, 22, 5), "80x25");
    EXPECT_EQ(picture_text(72, 22, 3), "OFF");
    for (int col : {14, 44, 72})
        EXPECT_EQ(picture_cell(col, 22).attr, 0x78);

    // After start-up only the panel's windows and its two lines differ from
    // the picture; the rest of row 25 is black.
    ViewerRig rig;
    rig.platform.type("x");
    rig.run_dry();
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            if (in_panel(col, row)) continue;
            // Character and colour are compared together, and the position is printed because a
            // failure inside the loops would not tell which cell it was.
            EXPECT_EQ(rig.con.machine().cell(col, row), picture_cell(col, row)) << col << "," << row;
        }
    }
}

} // namespace
