// The role menu: highlight movement, wrap-around, Enter and Esc, and the keys
// that leave it named under the menu box.
#include "role_menu.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::testing;
using namespace std::string_view_literals;

namespace {

// The five item texts at their screen cells.
struct Item {
    int col, row;
    std::string_view text;
};
constexpr Item kItems[] = {
    {58, 14, "ANSi Artist"}, {58, 15, "VGA Artist"}, {59, 16, "Musician"}, {61, 17, "Coder"}, {60, 18, "Courier"},
};

// Each item's attribute, one letter per item: H for highlighted white on
// light grey, d for dark grey on light grey.
std::string item_colours(const Machine& m) {
    std::string out;
    for (const Item& item : kItems) {
        EXPECT_EQ(row_text(m, item.row, item.col, item.col + static_cast<int>(item.text.size()) - 1), item.text);
        const std::uint8_t attr = m.cell(item.col, item.row).attr;
        for (int col = item.col; col < item.col + static_cast<int>(item.text.size()); ++col)
            EXPECT_EQ(m.cell(col, item.row).attr, attr);
        out += attr == 0x7F ? 'H' : attr == 0x78 ? 'd' : '?';
    }
    return out;
}

struct MenuCase {
    const char* what;
    std::string_view keys;
    char role_code;      // after Enter or Esc
    const char* colours; // as the menu was last drawn
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.what; }

class RoleMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(RoleMenu, ChoosesTheHighlightedRole) {
    const MenuCase& c = GetParam();
    MemoryPlatform p;
    Console con(p);
    AppState app(con);
    type_keys(p, c.keys);

    run_role_menu(app);

    EXPECT_EQ(app.sheet.role_code, c.role_code);
    EXPECT_EQ(item_colours(con.machine()), c.colours);
    EXPECT_EQ(con.window(), (Window{1, 1, 80, 25}));
    EXPECT_EQ(con.text_attr(), 0x0F);
    EXPECT_EQ(con.machine().cursor_shape, CursorShape::hidden);
    EXPECT_EQ(p.keys_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RoleMenu,
    ::testing::Values(MenuCase{"enter_at_once", "\r", 'A', "Hdddd"}, MenuCase{"down_once", "\0P\r"sv, 'V', "dHddd"},
                      MenuCase{"up_from_the_first_wraps_to_courier", "\0H\r"sv, 'U', "ddddH"},
                      MenuCase{"down_from_the_last_wraps_to_the_first", "\0P\0P\0P\0P\0P\r"sv, 'A', "Hdddd"},
                      MenuCase{"letters_h_and_p_move_too", "pPh\r", 'V', "dHddd"},
                      MenuCase{"other_keys_only_redraw", "x1 \t\r", 'A', "Hdddd"},
                      MenuCase{"esc_leaves_without_a_role", "\0P\0P\x1b"sv, 0, "ddHdd"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(RoleMenuScreen, WaitsWithTheCursorHiddenAfterFadingTheTitleIn) {
    MemoryPlatform p;
    Console con(p);
    AppState app(con);
    const auto palette = con.machine().dac;
    type_keys(p, "\0P"sv);
    EXPECT_THROW(run_role_menu(app), KeysExhausted);
    EXPECT_EQ(item_colours(con.machine()), "dHddd");
    EXPECT_EQ(con.machine().cursor_shape, CursorShape::hidden);
    EXPECT_EQ(con.machine().dac, palette);
    // The fade out of the blank screen takes no time; the title's fade in 64 steps of 10 ms.
    EXPECT_EQ(p.clock_ms, 64u * 10);
}

// Rows 20 and 21 under the menu box, blank in the picture: each key in white,
// what it does in dark grey on black, with the rest of the rows left black.
TEST(RoleMenuScreen, NamesTheKeysThatLeaveUnderTheMenuBox) {
    MemoryPlatform p;
    Console con(p);
    AppState app(con);
    type_keys(p, "\r");
    run_role_menu(app);
    const Machine& m = con.machine();
    EXPECT_EQ(row_text(m, 20, 37, 80), "        Enter: choose   Esc: none of these  ");
    EXPECT_EQ(row_text(m, 21, 32, 80), "                  Ctrl-C: quit at any time       ");
    const auto colours = [&](int row, int from, int to) {
        std::string out;
        for (int col = from; col <= to; ++col)
            out += m.cell(col, row).attr == 0x0F ? 'W' : m.cell(col, row).attr == 0x08 ? 'g' : '?';
        return out;
    };
    EXPECT_EQ(colours(20, 45, 78), "WWWWWgggggggggggWWWggggggggggggggg");
    EXPECT_EQ(colours(21, 50, 73), "WWWWWWgggggggggggggggggg");
}

} // namespace
