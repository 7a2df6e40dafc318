// Date, telephone, alias and yes/no inputs as tables of keys against results,
// cells and tones.
#include "pattern_fields.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::testing;
using namespace std::string_view_literals;
using namespace std::string_literals;

namespace {

// The date field of the personal form: slots 24-25, 27-28, 30-31 of row 17,
// with the picture's "/" at 26 and 29.
void draw_date(Console& con) {
    // The separators are part of the picture, so they are in place before the editor runs, and
    // each slot holds the same up triangle.
    for (int col = 24; col <= 31; ++col)
        con.machine().put(col, 17, col == 26 || col == 29 ? Cell{'/', 0x0F} : Cell{0x1E, 0x0A});
}

// The voice number field: "(" at 12, slots 13-15, ")" at 16, 17-19, "-" at 20, 21-24.
void draw_phone(Console& con) {
    con.machine().put(12, 20, {'(', 0x0F});
    for (int col = 13; col <= 24; ++col)
        con.machine().put(col, 20, col == 16 ? Cell{')', 0x0F} : col == 20 ? Cell{'-', 0x0F} : Cell{0x1E, 0x0A});
}

// One table serves both editors; phone picks the editor, the row and the columns compared.
struct PatternCase {
    const char* what;
    bool phone;
    std::string keys;
    // A slot without a character comes back as a space, whether it was never reached or was
    // erased. On the screen the two differ: an unreached slot still shows its triangle, an erased
    // one is blank.
    std::string_view result;
    std::string cells; // date: columns 24-31; phone: columns 12-24
    // The slot the next key would fill, with separators already skipped: after "12" in a date it
    // is 27, not the "/" at 26. A full date leaves 32 and a full number 25.
    int cursor_col;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.what; }

class PatternField : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternField, JoinsSlotsAndSeparators) {
    const PatternCase& c = GetParam();
    MemoryPlatform p;
    Console con(p);
    con.set_text_attr(0x0F);
    const int row = c.phone ? 20 : 17;
    c.phone ? draw_phone(con) : draw_date(con);
    con.goto_xy(1, row);
    type_keys(p, c.keys);

    // The column passed is that of the first slot. For the telephone that is 13, one right of the
    // "(", yet the result still begins with "(".
    const Text result = c.phone ? edit_phone(con, 13) : edit_date(con, 24);

    EXPECT_EQ(result.view(), c.result);
    EXPECT_EQ(row_text(con.machine(), row, c.phone ? 12 : 24, c.phone ? 24 : 31), c.cells);
    EXPECT_EQ(con.machine().cursor, (ScreenPos{c.cursor_col, row}));
    EXPECT_EQ(p.keys_left(), 0u);
    // Ignored keys are silent here, unlike in the yes/no question.
    EXPECT_TRUE(p.tones.empty());
}

// A surplus key is dropped and does not overwrite the last slot, as it would in the line field.
// Backspace steps over separators: in "123\b\b4" the 3 goes to column 27 and is erased, the second
// backspace crosses the "/" to erase the 2 in column 25, and 4 lands there, giving "14/ ▲/▲▲" with
// the cursor at 27.
INSTANTIATE_TEST_SUITE_P(
    Keys, PatternField,
    ::testing::Values(PatternCase{"date_enter_at_once", false, "\r", "  /  /  ", "▲▲/▲▲/▲▲", 24},
                      PatternCase{"date_six_digits", false, "120575\r", "12/05/75", "12/05/75", 32},
                      PatternCase{"date_seventh_key_ignored", false, "1205759\r", "12/05/75", "12/05/75", 32},
                      PatternCase{"date_backspace_after_full", false, "1205759\b\r", "12/05/7 ", "12/05/7 ", 31},
                      PatternCase{"date_backspace_in_first_slot", false, "\b\r", "  /  /  ", "▲▲/▲▲/▲▲", 24},
                      PatternCase{"date_backspace_mid_slot", false, "123\b\b4\r", "14/  /  ", "14/ ▲/▲▲", 27},
                      PatternCase{"date_letters_accepted", false, "ab\r", "ab/  /  ", "ab/▲▲/▲▲", 27},
                      PatternCase{"date_keys_that_are_not_text_do_nothing", false,
                                  "1" + std::string(kNotText) + "\t2\x1b\r", "12/  /  ", "12/▲▲/▲▲", 27},
                      PatternCase{"date_full_keys_that_are_not_text_change_nothing", false,
                                  "120575" + std::string(kNotText) + "\r", "12/05/75", "12/05/75", 32},
                      PatternCase{"phone_full", true, "90255501439\r", "(902)555-0143", "(902)555-0143", 25},
                      PatternCase{"phone_enter_in_the_middle", true, "902555\r", "(902)555-    ", "(902)555-▲▲▲▲", 21},
                      PatternCase{"phone_backspace_across_separator", true, "9025\b\b1\r", "(901)   -    ",
                                  "(901) ▲▲-▲▲▲▲", 17}),
    [](const auto& info) { return std::string(info.param.what); });

// The starting attribute has a non-black background to tell the two apart: the telephone digit
// keeps 1E whole, while the date digit gets a white foreground on the same background, 1F.
TEST(EditPhone, WritesInTheCurrentColourAndDateSetsWhite) {
    MemoryPlatform p;
    Console con(p);
    con.set_text_attr(0x1E);
    draw_phone(con);
    con.goto_xy(1, 20);
    type_keys(p, "9\r");
    edit_phone(con, 13);
    EXPECT_EQ(con.machine().cell(13, 20), (Cell{'9', 0x1E}));

    draw_date(con);
    con.goto_xy(1, 17);
    type_keys(p, "1\r");
    edit_date(con, 24);
    EXPECT_EQ(con.machine().cell(24, 17), (Cell{'1', 0x1F}));
}

// before is the alias left by an earlier pass and after the one held when the edit ends. Both are
// CP437 bytes, while cells is UTF-8.
struct AliasCase {
    const char* what;
    std::string_view before;
    std::string keys;
    std::string_view after;
    std::string cells; // columns 75-76
    // 75 plus the number of letters shown, so 77 when both cells are filled.
    int cursor_col;
};

void PrintTo(const AliasCase& c, std::ostream* os) { *os << c.what; }

class AliasField : public ::testing::TestWithParam<AliasCase> {};

TEST_P(AliasField, EditsTheAliasInPlace) {
    const AliasCase& c = GetParam();
    MemoryPlatform p;
    Console con(p);
    con.set_text_attr(0x0F);
    con.machine().put(75, 5, {0x1E, 0x0A});
    con.machine().put(76, 5, {0x1F, 0x0E});
    // The alias is changed through the argument, not returned. No cursor is set first, since
    // edit_alias takes no position and goes to column 75 of row 5 itself.
    Alias alias(c.before);
    type_keys(p, c.keys);

    edit_alias(con, alias);

    EXPECT_EQ(alias.view(), c.after);
    EXPECT_EQ(row_text(con.machine(), 5, 75, 76), c.cells);
    EXPECT_EQ(con.machine().cursor, (ScreenPos{c.cursor_col, 5}));
    EXPECT_EQ(p.keys_left(), 0u);
}

// The earlier alias is not shown, and it survives until a letter is typed. "AB" then x gives "x",
// not "xB", and "NO" erased by two backspaces gives an empty alias, not "AB". A backspace before
// any letter blanks both cells but keeps "AB".
INSTANTIATE_TEST_SUITE_P(
    Keys, AliasField,
    ::testing::Values(AliasCase{"enter_at_once_first_pass", "", "\r", "", "▲▼", 75},
                      AliasCase{"enter_at_once_keeps_earlier_alias", "AB", "\r", "AB", "▲▼", 75},
                      AliasCase{"one_letter_replaces_earlier_alias", "AB", "x\r", "x", "x▼", 76},
                      AliasCase{"two_letters", "", "NO\r", "NO", "NO", 77},
                      AliasCase{"third_letter_replaces_second", "", "NOX\r", "NX", "NX", 77},
                      AliasCase{"backspace_from_two", "", "NO\b\r", "N", "N ", 76},
                      AliasCase{"backspace_twice_from_two", "AB", "NO\b\b\r", "", "  ", 75},
                      AliasCase{"backspace_with_nothing_shown_keeps_alias", "AB", "\b\r", "AB", "  ", 75},
                      AliasCase{"keys_that_are_not_text_keep_the_earlier_alias", "AB",
                                std::string(kNotText) + "\t\x1b\r", "AB", "▲▼", 75},
                      AliasCase{"keys_that_are_not_text_between_letters", "",
                                "N" + std::string(kNotText) + "\tO" + std::string(kNotText) + "\r", "NO", "NO", 77},
                      AliasCase{"accented_letter", "", "éT\r", "\x82T", "éT", 77}),
    [](const auto& info) { return std::string(info.param.what); });

struct YesNoCase {
    const char* what;
    std::string keys;
    char answer;
    // The number of keys refused, not of entries in tones, which is twice as many.
    int beeps;
};

void PrintTo(const YesNoCase& c, std::ostream* os) { *os << c.what; }

class YesNo : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(YesNo, WritesTheCapitalAndBeepsAtOtherKeys) {
    const YesNoCase& c = GetParam();
    MemoryPlatform p;
    Console con(p);
    con.set_text_attr(0x0F);
    con.machine().put(74, 8, {0x1E, 0x0A});
    type_keys(p, c.keys);

    EXPECT_EQ(ask_yes_no(con, 74, 8), c.answer);

    // The capital is both drawn and returned, even when the key was a small letter.
    EXPECT_EQ(con.machine().cell(74, 8), (Cell{static_cast<std::uint8_t>(c.answer), 0x0F}));
    EXPECT_EQ(con.machine().cursor, (ScreenPos{75, 8}));
    // This has to stop the test on a mismatch, because the loop below reads entries in pairs and
    // would run past the end of an odd count.
    ASSERT_EQ(p.tones.size(), static_cast<std::size_t>(2 * c.beeps));
    for (std::size_t i = 0; i < p.tones.size(); i += 2) {
        EXPECT_EQ(p.tones[i].divisor, 5423); // 220 Hz
        // A beep is logged as two entries: the tone, then a zero divisor 200 ms later that ends
        // it.
        EXPECT_EQ(p.tones[i + 1].divisor, 0);
        EXPECT_EQ(p.tones[i + 1].at_ms - p.tones[i].at_ms, 200u);
    }
    EXPECT_EQ(p.keys_left(), 0u);
}

// In "x1\r Y" the x, 1, Enter and space are refused, hence 4. An extended key counts once although
// it takes two bytes in the script, so kNotText adds 38 / 2 = 19 beeps; its last two have the
// codes of "Y" and "n" and still must not answer. The s suffix keeps the text after the leading
// NUL, where a plain literal would end.
INSTANTIATE_TEST_SUITE_P(Keys, YesNo,
                         ::testing::Values(YesNoCase{"upper_y", "Y", 'Y', 0}, YesNoCase{"lower_y", "y", 'Y', 0},
                                           YesNoCase{"upper_n", "N", 'N', 0}, YesNoCase{"lower_n", "n", 'N', 0},
                                           YesNoCase{"other_keys_beep", "x1\r Y", 'Y', 4},
                                           YesNoCase{"an_extended_key_beeps_once", "\0Hn"s, 'N', 1},
                                           YesNoCase{"extended_keys_never_answer", std::string(kNotText) + "y", 'Y',
                                                     static_cast<int>(kNotText.size() / 2)}),
                         [](const auto& info) { return std::string(info.param.what); });

// The script holds no answer, so the question is still waiting when the keys run out; the
// exception lets the test look at the screen at that moment. The cursor is then on the answer cell
// itself, and the two tones entries are the one beep for q.
TEST(YesNoCell, WrongKeysLeaveTheCellAlone) {
    MemoryPlatform p;
    Console con(p);
    con.machine().put(62, 14, {0x1E, 0x0A});
    type_keys(p, "q");
    EXPECT_THROW(ask_yes_no(con, 62, 14), KeysExhausted);
    EXPECT_EQ(con.machine().cell(62, 14), (Cell{0x1E, 0x0A}));
    EXPECT_EQ(con.machine().cursor, (ScreenPos{62, 14}));
    EXPECT_EQ(p.tones.size(), 2u);
}

} // namespace
