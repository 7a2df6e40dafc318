// The twelve compiled pictures against one table: size, the texts the
// programs rely on at their cells and colours, the field placeholder runs, the
// cells the code writes into, and the byte rules every picture keeps.
#include "images.h"
#include "picture_cells.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace vok;
using namespace vok::testing_pictures;

namespace {

// Holds a table of the compiled screen pictures and checks each against its entry: byte count,
// texts with their colours, placeholder fields, and cells that must be blank. The parameterized
// tests take one Picture at a time and read its cells by column and row, both counted from 1.
// Expected texts are UTF-8 and are turned into CP437 where characters must line up with
// attributes. The entries marked as forms go through a second suite for the layout they share. A
// changed picture therefore needs its table entry changed with it.
enum class Colouring {
    plain,       // every cell in `attr`
    red_letters, // red and light red letters on black, both used
    word_shaded, // per word: first letter dark grey, second grey, the rest white
};

// A text expected from this cell rightwards; its length in cells is its number of characters, not
// of bytes. The attribute counts only for plain colouring, and there 0 means that the colour is
// not checked.
struct Text {
    int row, col;
    std::string utf8;
    std::uint8_t attr = 0x0F;
    Colouring colouring = Colouring::plain;
};

// A run of placeholder cells, both ends included. The cells alternate between 0x1E in light green
// and 0x1F in yellow, and a field one cell long must be 0x1E.
struct Field {
    int row, first, last;
};

struct Area { // cells that must all be spaces in one attribute
    int row, first, last;
    std::uint8_t attr;
};

// What one picture must contain. The image is held by reference, so copies of an entry share it
// and it has to outlive them all. An empty list of fields is still a claim: no placeholder may
// appear anywhere in the picture.
struct Picture {
    const char* name;
    const ScreenImage& image;
    std::size_t bytes;
    std::vector<Text> texts;
    std::vector<Field> fields;
    std::vector<Area> areas;
    bool form = false; // title bar on rows 1-3 and magenta question boxes
};

Text grey(int row, int col, std::string text) { return {row, col, std::move(text), 0x78}; }
// The attribute is 0 because the position of a letter in its word decides its colour.
Text shaded(int row, int col, std::string text) { return {row, col, std::move(text), 0, Colouring::word_shaded}; }

// Gives the same columns on several rows, one field for each: rows 6, 7 and 8 with columns 5 to 76
// make three fields.
std::vector<Field> repeat(std::initializer_list<int> rows, int first, int last) {
    std::vector<Field> out;
    for (int r : rows)
        out.push_back({r, first, last});
    return out;
}

// Joins two lists within an expression, so an entry of the table can mix written and computed
// parts. The first list is a copy, and the caller's own stays unchanged.
template <typename T> std::vector<T> join(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The table is built on the first call and shared from then on, so it is ready whichever suite or
// helper asks first. Each name also becomes part of a test name, so it must be unique and use only
// letters, digits and underscores.
const std::vector<Picture>& catalogue() {
    using namespace vok::images;
    static const std::vector<Picture> pictures = {
        {"app_title_image",
         app_title_image,
         3262,
         {{3, 41, "A VOK Coding Department Production", 0x08},
          {10, 56, "Application v1.1", 0, Colouring::red_letters},
          grey(14, 58, "ANSi Artist"),
          grey(15, 58, "VGA Artist"),
          grey(16, 59, "Musician"),
          grey(17, 61, "Coder"),
          grey(18, 60, "Courier")},
         {},
         {}},
        {"app_personal_image",
         app_personal_image,
         3840,
         {{2, 30, "Personal Information", 0x78},
          {5, 3, "Handle:"},
          {5, 44, "A 2-Letter Alias Abbreviation:"},
          {8, 3, "Real Name:"},
          {8, 44, "Are You In Any Other Groups?:"},
          {9, 44, ":"},
          {10, 44, ":"},
          {11, 3, "City:"},
          {11, 44, ":"},
          {14, 3, "Province:"},
          {14, 44, "Are You A Sysop?:"},
          {15, 44, "BBS Name:"},
          {16, 44, "Board #: ("},
          {16, 57, ")"},
          {16, 61, "-"},
          {17, 3, "Birthday (MM/DD/YY):"},
          {17, 26, "/"},
          {17, 29, "/"},
          {17, 44, "NUP:"},
          {20, 3, "Voice #: ("},
          {20, 16, ")"},
          {20, 20, "-"},
          {20, 44, "Computer:"},
          {23, 3, "Data #:  ("},
          {23, 16, ")"},
          {23, 20, "-"},
          {23, 44, "Modem Type:"}},
         {{5, 11, 36},  {5, 75, 76},  {8, 14, 36},  {8, 74, 74},  {9, 46, 76},  {10, 46, 76}, {11, 9, 36},
          {11, 46, 76}, {14, 13, 36}, {14, 62, 62}, {15, 54, 76}, {16, 54, 56}, {16, 58, 60}, {16, 62, 65},
          {17, 24, 25}, {17, 27, 28}, {17, 30, 31}, {17, 49, 76}, {20, 13, 15}, {20, 17, 19}, {20, 21, 24},
          {20, 54, 76}, {23, 13, 15}, {23, 17, 19}, {23, 21, 24}, {23, 56, 76}},
         {},
         true},
        {"app_ansi_form_image",
         app_ansi_form_image,
         3850,
         {{2, 21, "VOK ANSi Artist Application Information", 0x78},
          {5, 3, "How Long Have You Been Drawing ANSi?:"},
          {8, 3, "What Are Your Areas of Expertise?:"},
          {11, 3, "What Areas Are You Weak In?:"},
          {14, 3, "Do You Prefer Cartoon or Shaded ANSi?:"},
          {17, 3, "Shaded ANSi's Made:"},
          {17, 42, "Cartoon ANSi's Made:"},
          {20, 3, "What Is the Best ANSi You've Ever Made?:"},
          {23, 3, "What Program(s) Do You Use To Make ANSi?:"}},
         {{5, 41, 76}, {8, 38, 76}, {11, 32, 76}, {14, 42, 76}, {17, 23, 35}, {17, 63, 76}, {20, 44, 76}, {23, 45, 76}},
         {{25, 1, 5, 0x0F}},
         true},
        {"app_vga_form_image",
         app_vga_form_image,
         3360,
         {{2, 22, "VOK VGA Artist Application Information", 0x78},
          {5, 3, "What Type of Video Card Do You Have?:"},
          {8, 3, "How Long Have You Been Drawing VGA?:"},
          {11, 3, "What Are Your Areas of Expertise?:"},
          {14, 3, "What Areas Are You Weak In?:"},
          {17, 3, "How Many VGA's Have You Made?:"},
          {20, 3, "What Program(s) Do You Use To Make VGA's?:"}},
         {{5, 41, 76}, {8, 40, 76}, {11, 38, 76}, {14, 32, 76}, {17, 34, 76}, {20, 46, 76}},
         {},
         true},
        {"app_coder_form_image",
         app_coder_form_image,
         3850,
         {{2, 24, "VOK Coder Application Information", 0x78},
          {5, 3, "How Long Have You Programming?:"},
          {8, 3, "What Languages Do You Program In?:"},
          {11, 3, "What Are Your Areas of Expertise?:"},
          {14, 3, "What Areas Are You Weak In?:"},
          {17, 3, "What Is the Largest Program You've Ever Made?:"},
          {20, 3, "Can You Code ANSi/VGA Loaders?:"},
          {20, 42, "Can You Add Music to Your Progs?:"},
          {23, 3, "What Visual Effects Can You Create?:"}},
         {{5, 35, 76}, {8, 38, 76}, {11, 38, 76}, {14, 32, 76}, {17, 50, 76}, {20, 35, 35}, {20, 76, 76}, {23, 40, 76}},
         {{25, 1, 5, 0x0F}},
         true},
        {"app_musician_form_image",
         app_musician_form_image,
         3850,
         {{2, 22, "VOK Musician Application Information", 0x78},
          {5, 3, "What Type of Sound Card Do You Have?:"},
          {8, 3, "What Are Your Areas of Expertise?:"},
          {11, 3, "What Areas Are You Weak In?:"},
          {14, 3, "How Long Have You Been Doing Music?:"},
          {17, 3, "MOD's Made:"},
          {17, 42, "Other Songs Made:"},
          {20, 3, "What Is the Best Song You've Ever Made?:"},
          {23, 3, "What Program(s) Do You Use To Make Music?:"}},
         {{5, 41, 76}, {8, 38, 76}, {11, 32, 76}, {14, 40, 76}, {17, 15, 35}, {17, 60, 76}, {20, 44, 76}, {23, 46, 76}},
         {{25, 1, 5, 0x0F}},
         true},
        {"app_courier_form_image",
         app_courier_form_image,
         3373,
         {{2, 25, "VOK Courier Application Information", 0x78},
          {5, 3, "Are You A Courier For Any Other Groups?:"},
          {6, 3, ":"},
          {7, 3, ":"},
          {8, 3, ":"},
          {11, 3, "Places You'd Like to Courier to:"},
          {12, 3, ":"},
          {13, 3, ":"},
          {14, 3, ":"},
          {17, 3, "Can You Call Long Distance?:"},
          {17, 39, "Times Per Week You'll Call:"},
          {20, 3, "Max. Modem Baud:"},
          {20, 42, "Computer Speed:"}},
         join<Field>({{5, 44, 44}, {17, 32, 32}, {17, 67, 76}, {20, 20, 35}, {20, 58, 76}},
                     repeat({6, 7, 8, 12, 13, 14}, 5, 76)),
         {{22, 1, 6, 0x0F}},
         true},
        {"app_essay_image",
         app_essay_image,
         3864,
         {{13, 27, "Why Do You Want to Join VOK?"},
          {14, 1, "┌", 0}, // the box's colour is the art's; only its shape is checked
          {14, 79, "┐", 0},
          {24, 1, "└", 0},
          {24, 79, "┘", 0}},
         {},
         {{25, 1, 12, 0x0F}}},
        {"app_exit_image",
         app_exit_image,
         3682,
         {{18, 26, "Programmed by: Tarnish [VOK]"},
          {21, 25, "Title Screen by: Oxblood [VOK]"},
          {22, 24, "Other Screens by: Pale Juno [VOK]"},
          {17, 13, "┌", 0},
          {17, 68, "┐", 0},
          {19, 13, "└", 0},
          {19, 68, "┘", 0},
          {20, 13, "┌", 0},
          {20, 68, "┐", 0},
          {23, 13, "└", 0},
          {23, 68, "┘", 0}},
         {},
         {{24, 1, 1, 0x0F}}},
        {"view_intro_image", view_intro_image, 4028, {{15, 34, "VOKView v1.0ß", 0x78}}, {}, {}},
        {"view_main_image",
         view_main_image,
         3878,
         {grey(3, 32, "VOKView v1.1"), grey(7, 6, "File Name"), grey(7, 25, "Artist"), grey(7, 52, "Description"),
          grey(18, 7, "S - Screen Pausing  │   D - Mask    │  M - View Mode  │  ESC - Exit"),
          grey(22, 8, "Mask: *.VOK"), grey(22, 33, "View Mode: 80x25"), grey(22, 56, "Screen Pausing: OFF")},
         {},
         join<Area>({{22, 19, 26, 0x78}},
                    [] {
                        // Three column spans on each of rows 8 to 14 make 21 areas; with the one
                        // before them the picture has 22.
                        std::vector<Area> interiors;
                        for (int row = 8; row <= 14; ++row)
                            for (auto [first, last] : {std::pair{4, 17}, {21, 34}, {38, 76}})
                                interiors.push_back({row, first, last, 0x7F});
                        return interiors;
                    }())},
        {"view_exit_image",
         view_exit_image,
         3374,
         {shaded(14, 32, "[ Coding Credits ]"), shaded(15, 13, "Coding by: Tarnish [VOK] and Halcyon [VOK]"),
          shaded(16, 33, "[ ANSi Credits ]"),
          shaded(17, 13, "All ANSi Logos and Screens in VOKView by: Pale Juno [VOK]"),
          shaded(19, 11, "This Was A VOK Coding Department Production."), shaded(19, 59, "06/24/1994")},
         {},
         {{22, 1, 7, 0x07}}},
    };
    return pictures;
}

// GoogleTest finds this through the parameter's namespace and prints the name in its messages in
// place of the raw bytes of the struct.
void PrintTo(const Picture& p, std::ostream* os) { *os << p.name; }

// Keeps no state of its own; the tests differ only by the picture passed in.
class PictureCatalogue : public ::testing::TestWithParam<Picture> {};

// Catches lost or added bytes at the end of a picture, which the cell tests could miss. At two
// bytes a cell, 3850 bytes are 1925 cells: 24 rows of 80 and five cells on row 25, the blank area
// several forms list.
TEST_P(PictureCatalogue, HasItsCatalogueSize) { EXPECT_EQ(GetParam().image.bytes.size(), GetParam().bytes); }

TEST_P(PictureCatalogue, ShowsEveryTextAtItsCellsAndColours) {
    const Picture& pic = GetParam();
    for (const Text& t : pic.texts) {
        SCOPED_TRACE("row " + std::to_string(t.row) + " col " + std::to_string(t.col) + " \"" + t.utf8 + "\"");
        EXPECT_EQ(text_at(pic.image, t.row, t.col, utf8_length(t.utf8)), t.utf8);
        const auto attrs = attrs_at(pic.image, t.row, t.col, utf8_length(t.utf8));
        // One CP437 byte stands for one cell, so index i names the same cell here and in attrs. In
        // UTF-8 a letter such as ß takes two bytes and would shift everything after it.
        const std::string cp437 = to_cp437(t.utf8);
        std::set<std::uint8_t> used;
        int letter = 0;
        for (std::size_t i = 0; i < attrs.size(); ++i) {
            switch (t.colouring) {
            case Colouring::plain:
                if (t.attr != 0) {
                    EXPECT_EQ(attrs[i], t.attr) << "cell " << i;
                }
                break;
            case Colouring::red_letters:
                EXPECT_TRUE(attrs[i] == 0x04 || attrs[i] == 0x0C) << "cell " << i;
                // A space shows no foreground, so its colour must not count towards the two reds
                // that have to appear on letters.
                if (cp437[i] != ' ') used.insert(attrs[i]);
                break;
            case Colouring::word_shaded:
                // Counts the place within a word and starts again after a space. In "[ Coding" the
                // bracket is first and dark grey, C is first again, o is second and grey, and the
                // letters from d on are white. The spaces themselves are not checked.
                letter = cp437[i] == ' ' ? 0 : letter + 1;
                if (letter > 0) {
                    EXPECT_EQ(attrs[i], letter == 1 ? 0x08 : letter == 2 ? 0x07 : 0x0F) << "cell " << i;
                }
                break;
            }
        }
        if (t.colouring == Colouring::red_letters) {
            EXPECT_EQ(used.size(), 2u);
        }
    }
}

// Works in both directions: each listed field must be filled with placeholders, and a scan of the
// whole picture must find none outside the fields.
TEST_P(PictureCatalogue, MarksEveryFieldAndNothingElse) {
    const Picture& pic = GetParam();
    std::set<std::pair<int, int>> expected;
    for (const Field& f : pic.fields) {
        SCOPED_TRACE("field row " + std::to_string(f.row) + " " + std::to_string(f.first) + "-" +
                     std::to_string(f.last));
        const CellBytes first = cell_at(pic.image, f.first, f.row);
        if (f.first == f.last) {
            EXPECT_EQ(first.ch, 0x1E);
            EXPECT_EQ(first.attr, 0x0A);
        }
        // The first cell sets the phase, so a longer field may begin with either character. If
        // columns 24 and 25 start with 0x1E, the second must be 0x1F; if they start with 0x1F, the
        // second must be 0x1E. A first cell that is neither fails as a missing 0x1F.
        bool up = first.ch == 0x1E;
        for (int col = f.first; col <= f.last; ++col, up = !up) {
            expected.insert({f.row, col});
            const CellBytes c = cell_at(pic.image, col, f.row);
            EXPECT_EQ(c.ch, up ? 0x1E : 0x1F) << "column " << col;
            EXPECT_EQ(c.attr, up ? 0x0A : 0x0E) << "column " << col;
        }
    }
    std::set<std::pair<int, int>> found;
    for_each_cell(pic.image, [&](int col, int row, CellBytes c) {
        if (c.ch == 0x1E || c.ch == 0x1F) found.insert({row, col});
    });
    // Comparing sets of row and column reports a stray placeholder as well as a missing one, and
    // the order of the scan plays no part.
    EXPECT_EQ(found, expected);
}

TEST_P(PictureCatalogue, FillsTheCellsTheCodeWritesInto) {
    const Picture& pic = GetParam();
    for (const Area& a : pic.areas) {
        for (int col = a.first; col <= a.last; ++col) {
            const CellBytes c = cell_at(pic.image, col, a.row);
            EXPECT_EQ(c.ch, ' ') << "row " << a.row << " col " << col;
            // A cell can have a character without an attribute; then only the character can be
            // compared.
            if (c.has_attr) {
                EXPECT_EQ(c.attr, a.attr) << "row " << a.row << " col " << col;
            }
        }
    }
}

// Bit 7 of an attribute means blink or a bright background depending on the display mode, so
// keeping it clear makes the picture look the same in both. Together with the field test, control
// characters can occur only inside listed fields.
TEST_P(PictureCatalogue, KeepsBitSevenClearAndControlCodesInPlaceholders) {
    for_each_cell(GetParam().image, [](int col, int row, CellBytes c) {
        EXPECT_EQ(c.attr & 0x80, 0) << "row " << row << " col " << col;
        const bool control = c.ch < 0x20 || c.ch == 0x7F;
        if (control) {
            EXPECT_TRUE(c.ch == 0x1E || c.ch == 0x1F) << "row " << row << " col " << col;
        }
    });
}

// Rows 1-3: lower half blocks, the title row with its white block, shades,
// grey title area, mirrored shades and dark grey block, upper half blocks. The
// question rows sit in light magenta boxes with a magenta shadow.
class FormPicture : public PictureCatalogue {};

// Checks the layout the forms have in common, first the title bar cell by cell, then the colours
// of the boxes, and last what stands next to each label and field. The bar is checked over columns
// 1 to 79.
TEST_P(FormPicture, HasTheTitleBarAndQuestionBoxes) {
    const Picture& pic = GetParam();
    for (int col = 1; col <= 79; ++col) {
        EXPECT_EQ(cell_at(pic.image, col, 1).ch, 0xDC) << "col " << col;
        EXPECT_EQ(cell_at(pic.image, col, 3).ch, 0xDF) << "col " << col;
    }
    const std::string row2 = "█▓▓▓▒▒▒░░░";
    EXPECT_EQ(text_at(pic.image, 2, 1, 10), row2);
    EXPECT_EQ(text_at(pic.image, 2, 70, 10), "░░░▒▒▒▓▓▓█");
    EXPECT_EQ(cell_at(pic.image, 1, 2).attr, 0x0F);
    EXPECT_EQ(cell_at(pic.image, 79, 2).attr, 0x08);
    // Columns 2 to 10 are the left shades, white on light grey; from 11 to 78 the title area and
    // the right shades are dark grey on the same background.
    for (int col = 2; col <= 10; ++col)
        EXPECT_EQ(cell_at(pic.image, col, 2).attr, 0x7F) << "col " << col;
    for (int col = 11; col <= 78; ++col)
        EXPECT_EQ(cell_at(pic.image, col, 2).attr, 0x78) << "col " << col;

    std::set<std::uint8_t> box_attrs;
    for_each_cell(pic.image, [&](int, int row, CellBytes c) {
        // Blocks count whatever their colours, but a space only when its background is not black,
        // since a black one is just the screen between boxes.
        if (row >= 4 && (c.ch == 0xDB || c.ch == 0xDC || c.ch == 0xDF || (c.ch == ' ' && c.attr >> 4 != 0)))
            box_attrs.insert(c.attr);
    });
    // The sets must be equal, so both light magenta on black and light magenta on magenta have to
    // occur, and no third combination may.
    EXPECT_EQ(box_attrs, (std::set<std::uint8_t>{0x0D, 0x5D}));

    // Beside every label and field the next thing on the row is a box side (or the step of a box's top
    // edge), another label or another field.
    auto beside = [&](int row, int col, int step) {
        // Walks over spaces in the given direction, stopping at the first other character or at
        // the screen's edge.
        while (col > 1 && col < 80 && cell_at(pic.image, col, row).ch == ' ')
            col += step;
        // Going right, the walk meets the first cell of a label; going left, its last one. On row
        // 17 of the personal form the "/" in column 26 looks left and finds column 25, the end of
        // the field 24 to 25, so no box side is needed there.
        for (const Text& t : pic.texts)
            if (t.row == row && (step > 0 ? t.col == col : t.col + utf8_length(t.utf8) - 1 == col)) return;
        for (const Field& f : pic.fields)
            if (f.row == row && (step > 0 ? f.first : f.last) == col) return;
        const CellBytes side = cell_at(pic.image, col, row);
        // The upper half block is accepted only to the right, where a walk can meet the step in a
        // box's top edge.
        EXPECT_TRUE(side.ch == 0xDB || (step > 0 && side.ch == 0xDF)) << "row " << row << " col " << col;
        EXPECT_EQ(side.attr, 0x0D) << "row " << row << " col " << col;
    };
    // Labels look left and fields look right. Texts above row 4 are left out because the title
    // stands in the bar and has no box around it.
    for (const Text& t : pic.texts)
        if (t.row >= 4) beside(t.row, t.col - 1, -1);
    for (const Field& f : pic.fields)
        beside(f.row, f.last + 1, +1);
}

// Picks the entries marked as forms, in table order. A new form joins the layout tests as soon as
// its entry sets the flag.
std::vector<Picture> forms() {
    std::vector<Picture> out;
    for (const Picture& p : catalogue())
        if (p.form) out.push_back(p);
    return out;
}

// Names each test after its picture instead of its index, so a failure or a filter shows which
// picture is meant.
std::string name_of(const ::testing::TestParamInfo<Picture>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(All, PictureCatalogue, ::testing::ValuesIn(catalogue()), name_of);
// Deriving the fixture does not carry over the tests of its base, so the forms need an
// instantiation of their own; each form runs in both suites.
INSTANTIATE_TEST_SUITE_P(Forms, FormPicture, ::testing::ValuesIn(forms()), name_of);

} // namespace
