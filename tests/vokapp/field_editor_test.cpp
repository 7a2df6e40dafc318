// The line field editor as tables of keys against the returned text and the
// cells it leaves.
#include "field_editor.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::testing;
using namespace std::string_view_literals;

namespace {

// A field as the form pictures mark it: alternating up and down triangles.
void draw_placeholder(Console& con, int row, int from, int to) {
    // Parity is counted from the start of the field, so the first cell is an up triangle whatever
    // column it sits in; markers() below counts the same way.
    for (int col = from; col <= to; ++col)
        con.machine().put(col, row, (col - from) % 2 == 0 ? Cell{0x1E, 0x0A} : Cell{0x1F, 0x0E});
}

// A field of width w has w - 1 cells, in columns offset + 3 to offset + w + 1. Offset 2 with width
// 5 gives columns 5 to 8.
struct LineCase {
    const char* what;
    int offset, width;
    std::string keys;
    // Raw CP437 bytes, unlike cells: "éü" comes back as "\x82\x81".
    std::string_view result;
    std::string cells; // the field's cells afterwards, as UTF-8
    // One past the last character kept: 5 for an empty field at offset 2, 7 after "ab", 9 when its
    // four cells are full.
    int cursor_col;
};

// GoogleTest calls this to describe a parameter in its messages; without it a struct is dumped as
// bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class EditLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(EditLine, ReturnsTheShownTextAndLeavesTheCells) {
    const LineCase& c = GetParam();
    MemoryPlatform p;
    Console con(p);
    // For the essay line, 0 and 76, this gives columns 3 to 77, which are 75 cells.
    const int first = c.offset + 3, last = c.offset + c.width + 1;
    draw_placeholder(con, 10, first, last);
    // edit_line is told columns but no row, so the cursor has to stand on the field's row
    // beforehand.
    con.goto_xy(1, 10);
    type_keys(p, c.keys);

    const Text result = edit_line(con, c.offset, c.width);

    EXPECT_EQ(result.view(), c.result);
    EXPECT_EQ(row_text(con.machine(), 10, first, last), c.cells);
    EXPECT_EQ(con.machine().cursor, (ScreenPos{c.cursor_col, 10}));
    // Enter must be the key that ends the edit: stopping earlier would leave part of the script
    // unread.
    EXPECT_EQ(p.keys_left(), 0u);
    EXPECT_EQ(p.bells, 0);
    // The cells left of the field stay blank, so a backspace in position 1 cannot have strayed out
    // of it.
    EXPECT_EQ(row_text(con.machine(), 10, 1, first - 1), std::string(static_cast<std::size_t>(first - 1), ' '));
}

// The placeholder glyphs of cells from..to-1 of a field (0-based).
std::string markers(int from, int to) {
    std::string s;
    for (int i = from; i < to; ++i)
        s += i % 2 == 0 ? "▲" : "▼";
    return s;
}

const std::string k4 = markers(0, 4);

// A key typed into a full field overwrites the last cell: in "abcdef" e replaces d, then f
// replaces e, giving "abcf". Backspace blanks its cell instead of restoring the triangle, so
// "abc\b" leaves "ab ▼".
INSTANTIATE_TEST_SUITE_P(
    Keys, EditLine,
    ::testing::Values(LineCase{"enter at once", 2, 5, "\r", "", k4, 5},
                      LineCase{"two typed", 2, 5, "ab\r", "ab", "ab▲▼", 7},
                      LineCase{"exactly full", 2, 5, "abcd\r", "abcd", "abcd", 9},
                      LineCase{"typing on replaces the last cell", 2, 5, "abcdef\r", "abcf", "abcf", 9},
                      LineCase{"backspace in position 1", 2, 5, "\b\b\r", "", k4, 5},
                      LineCase{"backspace then enter", 2, 5, "abc\b\r", "ab", "ab ▼", 7},
                      LineCase{"backspace in a full field", 2, 5, "abcdX\b\r", "abc", "abc ", 8},
                      LineCase{"retyped after backspace", 2, 5, "ab\bz\r", "az", "az▲▼", 7},
                      LineCase{"cursor editing and function keys do nothing", 2, 5, "a" + std::string(kNotText) + "b\r",
                               "ab", "ab▲▼", 7},
                      LineCase{"tab esc and control keys do nothing", 2, 5, "\ta\x1b\x01\x07\n\x1a\r", "a", "a▼▲▼", 6},
                      LineCase{"nothing replaces the last cell of a full field", 2, 5,
                               "abcd" + std::string(kNotText) + "\t\r", "abcd", "abcd", 9},
                      LineCase{"accented letters are single bytes", 2, 5, "éü\r", "\x82\x81", "éü▲▼", 7},
                      LineCase{"essay line keeps 75", 0, 76,
                               "0123456789012345678901234567890123456789012345678901234567890123456789"
                               "01234XYZ\r",
                               "0123456789012345678901234567890123456789012345678901234567890123456789"
                               "0123Z",
                               "0123456789012345678901234567890123456789012345678901234567890123456789"
                               "0123Z",
                               78},
                      LineCase{"courier list cells 5 to 76", 2, 73, "x\r", "x", "x" + markers(1, 72), 6}),
    [](const auto& info) {
        // GoogleTest accepts just letters, digits and underscores in a parameter's name, so the
        // spaces of what become underscores. Two texts differing in nothing but punctuation would
        // collide.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// With three typed, "abc" and a backspace keep "ab"; the cells read "ab ▼" and the cursor is at 5
// + 2 = 7. With none typed the backspace changes nothing.
TEST(EditLineBackspace, AtEveryPositionBlanksOneCellAndDropsOneCharacter) {
    // Width 5: four cells, positions 1 to 5.
    for (int typed = 0; typed <= 4; ++typed) {
        MemoryPlatform p;
        Console con(p);
        draw_placeholder(con, 3, 5, 8);
        con.goto_xy(1, 3);
        const std::string text = std::string("abcd").substr(0, static_cast<std::size_t>(typed));
        type_keys(p, text + "\b\r");
        const Text result = edit_line(con, 2, 5);
        const std::size_t kept = typed == 0 ? 0 : static_cast<std::size_t>(typed - 1);
        EXPECT_EQ(result.view(), text.substr(0, kept)) << typed;
        std::string cells = text.substr(0, kept) + (typed == 0 ? "" : " ");
        // The blanked cell takes one place, so the untouched triangles start at kept + 1, or at 0
        // if nothing was typed.
        cells += markers(static_cast<int>(kept) + (typed == 0 ? 0 : 1), 4);
        EXPECT_EQ(row_text(con.machine(), 3, 5, 8), cells) << typed;
        EXPECT_EQ(con.machine().cursor.col, 5 + static_cast<int>(kept)) << typed;
    }
}

TEST(EditLineCells, TypedAndErasedCellsAreWhiteOnTheCurrentBackground) {
    MemoryPlatform p;
    Console con(p);
    draw_placeholder(con, 4, 5, 8);
    con.set_text_attr(0x07);
    con.goto_xy(1, 4);
    type_keys(p, "ab\b\r");
    edit_line(con, 2, 5);
    // Two hex digits per cell put column 5 at index 8. The typed a and the erased b are 0F; the
    // two untouched triangles keep 0A and 0E.
    EXPECT_EQ(screen_attrs(con.machine(), 4, 4).substr(8, 8), "0F0F0A0E");
    EXPECT_EQ(con.text_attr(), 0x0F);
}

} // namespace
