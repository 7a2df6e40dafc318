// The essay form: its nine lines, the blanking of each row and the 75-character
// limit.
#include "essay_form.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::testing;

namespace {

TEST(EssayForm, NineLinesOfAtMost75AndTheTenthStaysEmpty) {
    MemoryPlatform p;
    Console con(p);
    AppState app(con);
    con.set_text_attr(0x0F);
    app.sheet.essay_line[9] = "untouched";
    const std::string long_line = std::string(74, 'a') + "bcd"; // 77 keys into 75 cells
    type_keys(p, long_line + "\r" + "second\b\r" + "\r\r\r\r\r\r" + "last\r");

    run_essay_form(app);

    EXPECT_EQ(app.sheet.essay_line[0].view(), std::string(74, 'a') + "d");
    EXPECT_EQ(app.sheet.essay_line[1].view(), "secon");
    for (std::size_t i = 2; i < 8; ++i)
        EXPECT_TRUE(app.sheet.essay_line[i].empty()) << i;
    EXPECT_EQ(app.sheet.essay_line[8].view(), "last");
    EXPECT_EQ(app.sheet.essay_line[9].view(), "untouched");

    const Machine& m = con.machine();
    EXPECT_EQ(row_text(m, 15, 2, 78), " " + std::string(74, 'a') + "d ");
    EXPECT_EQ(row_text(m, 16, 2, 9), " secon  ");
    for (int col = 2; col <= 77; ++col)
        EXPECT_EQ(m.cell(col, 15).attr, 0x0F) << col;
    EXPECT_EQ(m.cursor, (ScreenPos{7, 23}));
    EXPECT_EQ(m.cursor_shape, CursorShape::normal);
}

// The blanking covers columns 2 to 77 of each row only as it is reached, in
// the current colours; the box's frame columns 1, 78 and 79 stay.
TEST(EssayForm, BlanksEachRowAsItIsReached) {
    MemoryPlatform p;
    Console con(p);
    AppState app(con);
    con.set_text_attr(0x0F);
    type_keys(p, "x\r");
    EXPECT_THROW(run_essay_form(app), KeysExhausted);
    // show_image put the essay picture over everything; row 16 is now being typed.
    const Machine& m = con.machine();
    EXPECT_EQ(row_text(m, 15, 2, 4), " x ");
    EXPECT_EQ(m.cursor, (ScreenPos{3, 16}));
    for (int col = 2; col <= 77; ++col)
        EXPECT_EQ(m.cell(col, 16), (Cell{' ', 0x0F})) << col;
}

} // namespace
