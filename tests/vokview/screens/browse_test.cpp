// The catalogue and the panels as a browser uses them: names cut before
// their extensions, subfolders entered and left, the fallback to every art
// file, several patterns, search and the stable sort, and literal screens of
// the two lines around the list, the SAUCE details panel and the help.
#include "file_catalogue.h"
#include "files/dir_search.h"
#include "info_panels.h"
#include "list_panel.h"
#include "scratch_dir.h"
#include "test_files.h"
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace vok;
using vok::testing::ScratchDir;

namespace {

// A record with every field the details panel shows.
std::string full_sauce(std::string_view title, std::string_view author, std::string_view group, std::string_view date,
                       std::uint8_t comments) {
    // The fields below sit at fixed offsets in the 128-byte record, so each write has to keep the
    // length. put_field is given both an offset and a width, 20 for the group and 8 for the date
    // written as CCYYMMDD.
    std::string r = test::sauce(title, author, comments);
    test::put_field(r, 62, 20, group);
    test::put_field(r, 82, 8, date);
    // Size, width and height are little-endian numbers of more than one byte, and only their low
    // bytes are set here. The details panel test relies on the higher bytes being zero when it
    // expects 16 bytes, width 80 and height 25.
    r[90] = 0x10; // 16 bytes
    r[94] = 1;    // character
    r[95] = 1;    // ANSI
    r[96] = 80;
    r[98] = 25;
    r[105] = 1; // iCE colours
    // Seven characters replace seven, so the record keeps its length and the bytes behind the font
    // name stay as they were.
    r.replace(106, 7, "IBM VGA");
    return r;
}

// Builds a whole file: the art, 0x1A, the comment block, then the record. The number of lines must
// equal the comment count already stored in `record`, because nothing here updates it. Four lines
// behind "art" give 3 + 1 + 5 + 4 * 64 + 128 = 393 bytes.
std::string with_comments(std::string_view art, const std::vector<std::string>& lines, const std::string& record) {
    std::string file(art);
    file += '\x1a';
    file += "COMNT";
    // Taken by value, since the resize below changes the line and the caller's list is const.
    for (std::string line : lines) {
        // Comment lines have no separators and are found by their position alone, so each must
        // fill exactly 64 bytes. A shorter one is padded with spaces and a longer one is cut.
        line.resize(64, ' ');
        file += line;
    }
    return file + record;
}

// The names in the order the catalogue shows them, folders and ".." included. Entries are numbered
// from 1, which is also how the tests below pass them to enter() and sauce().
std::vector<std::string> view_names(const FileCatalogue& c) {
    std::vector<std::string> names;
    for (int i = 1; i <= c.count(); ++i)
        names.push_back(c.names(i).name);
    return names;
}

TEST(FitName, KeepsTheExtensionBehindACutMark) {
    // Twelve characters are the limit. A longer name gives up part of its stem: "5m-ink2menu.ans"
    // keeps 7 characters, the mark and ".ans". An ending as long as ".extension", or a dot that
    // starts the name, does not count as an extension, so those names are simply cut after 11
    // characters. With several dots the last one decides.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"SHORT.ANS", "SHORT.ANS"},          {"EXACTLY12.AN", "EXACTLY12.AN"},
        {"5m-ink2menu.ans", "5m-ink2~.ans"}, {"a-name-without-dot", "a-name-with~"},
        {"long.extension", "long.extens~"},  {".hiddenlongname", ".hiddenlong~"},
        {"two.names.xb", "two.names.xb"},    {"three.long.names.xb", "three.lo~.xb"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(fit_name(name), shown) << name;
}

TEST(FitName, NamesThatWouldShowAlikeAreNumberedInTheOrderListed) {
    struct Case {
        const char* what;
        std::vector<std::string_view> names;
        std::vector<std::string> shown;
    };
    // The number takes its room from the stem, so the result stays at 12 characters: "art-00" +
    // "~1" + ".ans". Names that fit are never altered, which is why "SHORTER-NAME.ANS" cannot
    // become "SHORTER~.ANS" when a file of that name is listed, and turns into "SHORTE~1.ANS".
    const Case cases[] = {
        {"a cut name alone keeps the plain mark", {"5m-ink2menu.ans", "b.ans"}, {"5m-ink2~.ans", "b.ans"}},
        {"alike cuts are numbered",
         {"art-00001-long.ans", "art-00002-long.ans", "art-00003-long.ans"},
         {"art-00~1.ans", "art-00~2.ans", "art-00~3.ans"}},
        {"a whole name that looks like a cut is kept, the cut steps past it",
         {"art-00~1.ans", "art-00001-long.ans", "art-00002-long.ans"},
         {"art-00~1.ans", "art-00~2.ans", "art-00~3.ans"}},
        {"a cut that equals a whole name is numbered",
         {"SHORTER~.ANS", "SHORTER-NAME.ANS"},
         {"SHORTER~.ANS", "SHORTE~1.ANS"}},
        {"no extension", {"a-name-without-dot", "a-name-without-dots"}, {"a-name-wit~1", "a-name-wit~2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit_names(c.names), c.shown) << c.what;

    // Ten thousand alike names stay apart as the numbers grow.
    std::vector<std::string> many;
    // The numbers run from 100000 to 109999, so all the names begin with "art-10" and remain alike
    // however much of the stem is cut.
    for (int i = 0; i < 10000; ++i)
        many.push_back("art-" + std::to_string(100000 + i) + "-a-rather-long-name.ans");
    // The views borrow the strings of `many`, so they are made only once it is complete, and it
    // must not change while they are used.
    const std::vector<std::string_view> views(many.begin(), many.end());
    const std::vector<std::string> shown = fit_names(views);
    // Index 8 holds number 9. Each further digit costs one character of the stem: 6 are left
    // beside "~9", 5 beside "~10" and 2 beside "~10000".
    EXPECT_EQ(shown[8], "art-10~9.ans");
    EXPECT_EQ(shown[9], "art-1~10.ans");
    EXPECT_EQ(shown[9999], "ar~10000.ans");
    // A set drops duplicates, so equal sizes mean that no two names are shown alike.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
    for (const std::string& name : shown)
        EXPECT_LE(name.size(), kNameCellWidth) << name;
}

TEST(FileCatalogue, SubfoldersComeFirstAndAreEnteredAndLeft) {
    ScratchDir dir(ScratchDir::entered);
    std::filesystem::create_directories("b-folder/inner");
    std::filesystem::create_directory("A-folder");
    test::write_file("ONE.VOK", test::art_file("x", "One", "Someone"));
    test::write_file("b-folder/TWO.VOK", test::art_file("x", "Two", "Someone"));
    test::write_file("b-folder/not-art.txt", "x");
    FileCatalogue c;
    ASSERT_TRUE(c.scan("*.VOK"));
    // Folders are listed whatever the mask, and ahead of the files.
    EXPECT_EQ(view_names(c), (std::vector<std::string>{"A-folder", "b-folder", "ONE.VOK"}));
    EXPECT_FALSE(c.can_go_up());
    // enter() returns the number of the entry to stand on in the new list: the first one when
    // going down, the folder just left when going up.
    EXPECT_EQ(c.enter(2), 1);
    EXPECT_EQ(c.folder(), "b-folder/");
    // Below the starting folder ".." takes number 1 and moves the others down by one. The text
    // file does not match the mask and is left out.
    EXPECT_EQ(view_names(c), (std::vector<std::string>{"..", "inner", "TWO.VOK"}));
    EXPECT_EQ(c.names(3).path, "b-folder/TWO.VOK");
    // Only the first three characters are compared, so any padding behind the title does not
    // matter.
    EXPECT_EQ(c.sauce(3)->title.substr(0, 3), "Two");
    c.enter(2);
    EXPECT_EQ(view_names(c), (std::vector<std::string>{".."}));
    EXPECT_EQ(c.enter(1), 2); // back up, on the folder it came from
    // go_up() does the same as entering "..": it answers 2 because "b-folder" is the second entry
    // of the starting folder, behind "A-folder".
    EXPECT_EQ(c.go_up(), 2);
    EXPECT_EQ(c.folder(), "");
    EXPECT_FALSE(c.can_go_up());
}

TEST(FileCatalogue, TheUsualMaskFallsBackToEveryArtFileAndMasksTakeSeveralPatterns) {
    ScratchDir dir(ScratchDir::entered);
    // Four names with art extensions and two without, so that the fallback can be seen to leave
    // out "e.jpg" and "f.zzz" while a mask naming them still finds them.
    for (const char* name : {"a.ans", "b.XB", "c.bin", "d.pcb", "e.jpg", "f.zzz"})
        test::write_file(name, "x");
    FileCatalogue c;
    ASSERT_TRUE(c.scan("*.VOK"));
    EXPECT_TRUE(c.fallback());
    EXPECT_EQ(view_names(c), (std::vector<std::string>{"a.ans", "b.XB", "c.bin", "d.pcb"}));
    // Patterns may be separated by a semicolon, a comma or a space, and they match in any case.
    // The successful scan also has to clear the fallback state left by the one before.
    ASSERT_TRUE(c.scan("*.ANS;*.JPG"));
    EXPECT_FALSE(c.fallback());
    EXPECT_EQ(view_names(c), (std::vector<std::string>{"a.ans", "e.jpg"}));
    ASSERT_TRUE(c.scan("*.XB,*.ZZZ"));
    EXPECT_EQ(view_names(c), (std::vector<std::string>{"b.XB", "f.zzz"}));
    ASSERT_TRUE(c.scan("*.BIN *.PCB"));
    EXPECT_EQ(view_names(c), (std::vector<std::string>{"c.bin", "d.pcb"}));
    EXPECT_FALSE(c.scan("*.NONE")); // any other mask that finds nothing says so
    EXPECT_FALSE(c.fallback());
    test::write_file("g.vok", "x");
    ASSERT_TRUE(c.scan("*.VOK"));
    EXPECT_FALSE(c.fallback());
    EXPECT_EQ(view_names(c), (std::vector<std::string>{"g.vok"}));
}

TEST(FileCatalogue, SearchFiltersByNameTitleAuthorAndGroupAndSortIsStable) {
    ScratchDir dir(ScratchDir::entered);
    struct Art {
        const char *name, *title, *author, *group, *date;
    };
    // The data is chosen for ties and gaps: "amy" and "Amy", or "Fire" and "fire", differ only in
    // case, B and E share a date, and D has neither author nor date.
    const Art art[] = {
        {"A.VOK", "Harbour", "Zed", "Blocktronics", "19960101"},
        {"B.VOK", "Moths", "amy", "Fire", "19940505"},
        {"C.VOK", "Gardens", "Zed", "", "19990909"},
        {"D.VOK", "Tiles", "", "fire", ""},
        {"E.VOK", "Harbour Lights", "Amy", "Fire", "19940505"},
    };
    for (const Art& a : art)
        test::write_file(a.name, std::string("x\x1a") + full_sauce(a.title, a.author, a.group, a.date, 0));
    test::write_file("NO-SAUCE.VOK", "plain");
    std::filesystem::create_directory("FOLDER");
    FileCatalogue c;
    ASSERT_TRUE(c.scan("*.VOK"));
    const std::pair<std::string_view, std::vector<std::string>> searches[] = {
        {"harb", {"FOLDER", "A.VOK", "E.VOK"}},          // titles, in any case
        {"AMY", {"FOLDER", "B.VOK", "E.VOK"}},           // authors
        {"fire", {"FOLDER", "B.VOK", "D.VOK", "E.VOK"}}, // groups
        {"no-s", {"FOLDER", "NO-SAUCE.VOK"}},            // names
        {"nothing like it", {"FOLDER"}},                 // folders stay
        {"", {"FOLDER", "A.VOK", "B.VOK", "C.VOK", "D.VOK", "E.VOK", "NO-SAUCE.VOK"}},
    };
    for (const auto& [text, names] : searches) {
        // Each search starts again from the full list and does not narrow the previous result, so
        // the empty text at the end brings everything back.
        c.set_search(text);
        EXPECT_EQ(view_names(c), names) << text;
    }
    EXPECT_EQ(c.listed(), 7);
    // Entries without a value come last, behind those that have one, and ties are in name order.
    // They do not keep the order of the sort before: by author E comes ahead of D, yet by group,
    // where both are "fire", D is ahead of E again.
    const std::pair<SortKey, std::vector<std::string>> sorts[] = {
        {SortKey::author, {"FOLDER", "B.VOK", "E.VOK", "A.VOK", "C.VOK", "D.VOK", "NO-SAUCE.VOK"}},
        {SortKey::group, {"FOLDER", "A.VOK", "B.VOK", "D.VOK", "E.VOK", "C.VOK", "NO-SAUCE.VOK"}},
        {SortKey::date, {"FOLDER", "B.VOK", "E.VOK", "A.VOK", "C.VOK", "D.VOK", "NO-SAUCE.VOK"}},
        {SortKey::name, {"FOLDER", "A.VOK", "B.VOK", "C.VOK", "D.VOK", "E.VOK", "NO-SAUCE.VOK"}},
    };
    for (const auto& [key, names] : sorts) {
        // The catalogue starts out sorted by name, so the first step leads to author and the
        // fourth is back at name.
        c.next_sort();
        EXPECT_EQ(c.sort_key(), key);
        EXPECT_EQ(view_names(c), names) << sort_key_name(key);
    }
    // One more step selects author again. Under that sort D, which has no author, follows E;
    // sorted by name it would come before it.
    c.next_sort();
    c.set_search("fire"); // a search keeps the sort
    EXPECT_EQ(view_names(c), (std::vector<std::string>{"FOLDER", "B.VOK", "E.VOK", "D.VOK"}));
}

// Members are built in the order they are declared. The console refers to the platform, and the
// panel to the console, the catalogue and the reader, so each must stay below what it uses.
struct PanelRig {
    MemoryPlatform platform;
    Console con{platform};
    SauceReader sauce;
    FileCatalogue catalogue;
    ListPanel panel{con, catalogue, sauce};
    PanelRig() { con.set_text_background(7); }
};

TEST(ListPanel, TheLinesAroundTheListNameTheFolderTheCountAndTheSelectedEntry) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("a-rather-long-name-of-a-piece.ans",
                     std::string("x\x1a") + full_sauce("Title", "Author", "Group", "19960503", 0));
    test::write_file("b.ans", "x");
    std::filesystem::create_directory("sub");
    PanelRig rig;
    // No file matches, so the fallback applies. The folder "sub" is listed all the same, but does
    // not count as a match.
    rig.panel.scan_catalogue("*.VOK");
    const std::string folder = display_name_of(dir.path().string() + "/");
    const Machine& m = rig.con.machine();
    // The scratch folder's path may be longer than the line has room for
    // beside the count (58 columns): then it keeps its end behind "...".
    std::string left = folder + "  (no *.VOK: every art file)";
    // Three dots and the last 55 characters make the 58. With the space in front and the padding
    // to 60, the 16 characters of count and sort order end exactly at column 78.
    if (left.size() > 58) left = "..." + left.substr(left.size() - 55);
    std::string place = " " + left;
    place.resize(60, ' ');
    EXPECT_EQ(row_text(m, 5, 3, 78), place + "3 of 3  by name ");
    EXPECT_EQ(row_text(m, 16, 3, 78), " sub" + std::string(65, ' ') + "folder ");
    EXPECT_EQ(row_text(m, 9, 5, 17) + "|" + row_text(m, 9, 22, 34), "sub          |<DIR>        ");
    EXPECT_EQ(row_text(m, 10, 5, 17) + "|" + row_text(m, 10, 22, 34) + "|" + row_text(m, 10, 39, 45),
              "a-rathe~.ans |Author       |Title  ");
    // From the folder in row 9 to the first file in row 10. The lower line then gives the name
    // uncut, and the size of the file itself, "x" + 0x1A + 128 = 130 bytes, not the 16 its record
    // claims.
    rig.panel.move_selection(Direction::down);
    EXPECT_EQ(row_text(m, 16, 3, 78), " a-rather-long-name-of-a-piece.ans              ANSI  130 bytes  1996-05-03 ");
    // The colour must cover the full width, blanks included. Note the order of arguments: cell()
    // takes the column first, row_text() the row.
    for (int col = 3; col <= 78; ++col) {
        EXPECT_EQ(m.cell(col, 16).attr, kLineAttr);
        EXPECT_EQ(m.cell(col, 5).attr, kLineAttr);
    }
    // The move has to repaint two rows: the new one as selected and the old one back in the plain
    // colour.
    EXPECT_EQ(m.cell(5, 10).attr, kSelectedAttr);
    EXPECT_EQ(m.cell(5, 9).attr, kRowAttr);

    rig.catalogue.set_search("zzz");
    // Changing the search alters only the catalogue, so the panel has to be told to show the list
    // again.
    rig.panel.reshow(1);
    EXPECT_EQ(row_text(m, 5, 3, 40), " Search: zzz  (no *.VOK: every art fil");
    EXPECT_EQ(row_text(m, 16, 3, 30), " sub                        "); // the folder stays
    // While a search is being typed, the text passed in is shown with a "_" behind it, not the
    // catalogue's "zzz", and the longer line from before must be fully overwritten.
    rig.panel.draw_place("ab", true);
    EXPECT_EQ(row_text(m, 5, 3, 40), " Search: ab_                          ");
}

TEST(InfoPanels, TheDetailsPanelShowsEveryFieldAndFourCommentLines) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file(
        "piece.ans",
        with_comments("art", {"First comment line", "Second: see SAUCE details for ordering", "", "Fourth and last"},
                      full_sauce("Harbour Lights", "Kestrel", "Blocktronics", "19960503", 4)));
    MemoryPlatform platform;
    Console con{platform};
    // The size is shown as the caller gives it: 404 is not the real length of the file, which is
    // 393 bytes, so the panel cannot have measured it.
    DetailsOf details{"piece.ans", 404, read_sauce_details("piece.ans"), {}};
    ASSERT_TRUE(details.sauce);
    draw_details(con, details);
    // Rows 3 to 13 hold the fields and rows 14 to 23 the comments. The empty third comment keeps
    // its row, so the fourth does not move up.
    EXPECT_EQ(screen_text(con.machine(), 2, 24),
              "  ┌─ SAUCE details ──────────────────────────────────────────────────────────┐  \n"
              "  │ File        piece.ans                                                    │  \n"
              "  │ Title       Harbour Lights                                               │  \n"
              "  │ Author      Kestrel                                                      │  \n"
              "  │ Group       Blocktronics                                                 │  \n"
              "  │ Date        1996-05-03                                                   │  \n"
              "  │ Size        404 bytes, 16 bytes by the record                            │  \n"
              "  │ Type        character, ANSI  (data type 1, file type 1)                  │  \n"
              "  │ Width       width 80, height 25                                          │  \n"
              "  │ iCE colours on                                                           │  \n"
              "  │ Font        IBM VGA                                                      │  \n"
              "  │ Comments    4 lines                                                      │  \n"
              "  │ First comment line                                                       │  \n"
              "  │ Second: see SAUCE details for ordering                                   │  \n"
              "  │                                                                          │  \n"
              "  │ Fourth and last                                                          │  \n"
              "  │                                                                          │  \n"
              "  │                                                                          │  \n"
              "  │                                                                          │  \n"
              "  │                                                                          │  \n"
              "  │                                                                          │  \n"
              "  │                                                                          │  \n"
              "  └───────────────────────────────────────────────────────────any key: back──┘  \n");
    // Frame, label and value colours.
    EXPECT_EQ(screen_attrs(con.machine(), 3, 3).substr(4, 32), "1B1F171717171F1F1F1F1F1F1F1F1F1F");
    // Attributes are two hex digits a cell, so the offset 4 skips the two columns left of the
    // frame. The four cells checked are the corner, the line, a blank and the "S" of the title.
    EXPECT_EQ(screen_attrs(con.machine(), 2, 2).substr(4, 8), "1B1B1F1F");

    // Without a record the panel says so; more comments than rows scroll.
    draw_details(con, {"plain.ans", 3, std::nullopt, {}});
    // Drawn over the panel from before, without clearing the screen. With no record the size moves
    // up to row 4, where the title was.
    EXPECT_EQ(row_text(con.machine(), 4, 3, 40), "│ Size        3 bytes                 ");
    EXPECT_EQ(row_text(con.machine(), 6, 3, 50), "│             This file has no SAUCE record.    ");
    SauceDetails many{{}, {}};
    for (int i = 1; i <= 30; ++i)
        many.comments.push_back("comment " + std::to_string(i));
    // Keys are queued before the panel opens, since it reads them while it runs. 80 is the Down
    // arrow: two of them scroll, and the "x" closes the panel. Had a Down closed it, keys would be
    // left over.
    platform.press_extended(80);
    platform.press_extended(80);
    platform.type("x");
    details_panel(con, {"many.ans", std::nullopt, many, {}});
    EXPECT_EQ(platform.keys_left(), 0u);
    // Drawn directly with the first two comments scrolled off, so row 14 starts at comment 3 and
    // row 22, eight rows on, shows comment 11. The bottom line now names the scrolling keys as
    // well.
    draw_details(con, {"many.ans", std::nullopt, many, {}}, 2);
    EXPECT_EQ(row_text(con.machine(), 14, 5, 14), "comment 3 ");
    EXPECT_EQ(row_text(con.machine(), 22, 5, 14), "comment 11");
    EXPECT_EQ(row_text(con.machine(), 24, 40, 78), "Up, Down: comments  other keys: back──┘");
}

TEST(InfoPanels, TheDetailsAreInTheCharacterSetTheFontNames) {
    // é is 0xE9 in the Amiga's Latin-1 and 0x82 in CP437, ï 0xEF and 0x8B.
    ScratchDir dir(ScratchDir::entered);
    // A hex escape runs on for as long as hex digits follow. Here the quote ends it, and in
    // "na\xEFve" below the "v" does.
    std::string record = full_sauce("Caf\xE9", "Amy", "", "19960503", 1);
    // 13 characters and 9 zero bytes fill the whole 22-byte font field, so nothing of "IBM VGA"
    // remains and the record keeps its length.
    record.replace(106, 22, std::string("Amiga Topaz 1") + std::string(9, '\0'));
    test::write_file("amiga.ans", with_comments("art", {"na\xEFve"}, record));
    MemoryPlatform platform;
    Console con{platform};
    draw_details(con, {"amiga.ans", std::nullopt, read_sauce_details("amiga.ans"), {}});
    // The columns count cells, not bytes: "é" takes one cell but two bytes in the expected UTF-8
    // text.
    EXPECT_EQ(row_text(con.machine(), 4, 5, 20), "Title       Café");
    EXPECT_EQ(row_text(con.machine(), 14, 5, 9), "naïve");
}

TEST(InfoPanels, HelpListsTheKeysAndTheScreenComesBack) {
    MemoryPlatform platform;
    Console con{platform};
    draw_help(con);
    EXPECT_EQ(row_text(con.machine(), 2, 1, 14), "  ┌─ Keys ────");
    EXPECT_EQ(row_text(con.machine(), 4, 3, 60), "│  Up, Down, H, P   the entry above or below              ");
    EXPECT_EQ(row_text(con.machine(), 9, 3, 60), "│  /                search names, titles, authors, groups ");
    EXPECT_EQ(row_text(con.machine(), 16, 3, 60), "│  F1, ?            these keys                            ");
    // Seven cells from column 3: the frame, two blanks, then the key names in the colour that the
    // details panel uses for its labels.
    EXPECT_EQ(screen_attrs(con.machine(), 4, 4).substr(4, 14), "1B1F1F17171717");

    // A second console, because the first still has the help drawn on it by draw_help(), which
    // leaves the screen that way. Only help_panel() waits for a key and puts back what was there.
    MemoryPlatform fresh_platform;
    Console fresh{fresh_platform};
    fresh.write_text("under the panel");
    const std::string before = screen_text(fresh.machine()) + screen_attrs(fresh.machine());
    // 59 is F1, the key that is listed for the help; pressed inside the panel it closes it. The
    // key has to be queued first, and none may be left afterwards.
    fresh_platform.press_extended(59);
    help_panel(fresh);
    EXPECT_EQ(fresh_platform.keys_left(), 0u);
    EXPECT_EQ(screen_text(fresh.machine()) + screen_attrs(fresh.machine()), before);
}

} // namespace
