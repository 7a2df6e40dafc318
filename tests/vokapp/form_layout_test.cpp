// Where each form waits for its next answer: the cursor at the first cell of
// every field in turn, which fixes the order of the fields, their rows and
// offsets, and the fields that a "N" skips.
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vok;
using namespace vok::testing;
using namespace std::string_view_literals;

namespace {

// The keys belong to the field before, and the cursor to the field they lead to, so the first wait
// of a form has no keys of its own.
struct Wait {
    std::string_view keys; // typed after the previous wait
    ScreenPos cursor;      // where the next field then waits
};

struct LayoutCase {
    const char* what;
    // Escape goes on without a role and Enter takes the entry under the bar. Moving up from the
    // first entry wraps to the last, so one up reaches the courier and two reach the coder.
    std::string menu_keys;
    std::vector<Wait> waits;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

// The personal form answered "N" twice, up to its last field.
const std::vector<Wait> kPersonalNo{
    {"", {11, 5}},    {"\r", {75, 5}},  {"\r", {14, 8}}, {"\r", {9, 11}}, {"\r", {13, 14}}, {"\r", {24, 17}},
    {"\r", {13, 20}}, {"\r", {13, 23}}, {"\r", {74, 8}}, {"N", {62, 14}}, {"N", {54, 20}},  {"\r", {56, 23}},
};

// Puts the whole personal form in front of a role's own waits. The list must not be empty, because
// its front element is changed.
std::vector<Wait> after_personal(std::vector<Wait> role) {
    std::vector<Wait> waits = kPersonalNo;
    // The role's first field is reached by pressing Enter in the last personal field, so this
    // replaces the empty keys written in the tables.
    role.front().keys = "\r";
    waits.insert(waits.end(), role.begin(), role.end());
    return waits;
}

class FormLayout : public ::testing::TestWithParam<LayoutCase> {};

// Each wait is checked by a complete run from the menu. The script stops just where the field asks
// for its first key, and the exception then leaves the cursor standing there for the test to read.
TEST_P(FormLayout, EachFieldWaitsAtItsFirstCell) {
    const LayoutCase& c = GetParam();
    std::string keys = c.menu_keys;
    for (const Wait& wait : c.waits) {
        // The keys add up from wait to wait: the third wait of a form is reached with the menu
        // keys and the keys of waits one to three.
        keys += wait.keys;
        // A new platform and console for each run, so that no screen, cursor or unread key carries
        // over from the shorter script before.
        MemoryPlatform p;
        type_keys(p, keys);
        Console con(p);
        // A run that ended by itself, or failed in some other way, would leave a cursor that says
        // nothing about the field, so the exception type is checked first.
        EXPECT_THROW(run_generator(con), KeysExhausted);
        EXPECT_EQ(con.machine().cursor, wait.cursor) << "after " << ::testing::PrintToString(keys);
        EXPECT_EQ(con.machine().cursor_shape, CursorShape::normal);
    }
}

// A yes/no question takes its key without Enter, which is why "y" and "N" stand alone. In the
// personal form Y at (74, 8) opens the three fields on rows 9 to 11, and N goes straight to (62,
// 14). The eight Enters in the first case pass the eight text fields before that question, whose
// places the second case checks one by one.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormLayout,
    ::testing::
        Values(
            LayoutCase{"personal_with_both_yes",
                       "\x1b",
                       {{"", {11, 5}},
                        {"\r\r\r\r\r\r\r\r", {74, 8}},
                        {"y", {46, 9}},
                        {"\r", {46, 10}},
                        {"\r", {46, 11}},
                        {"\r", {62, 14}},
                        {"y", {54, 15}},
                        {"\r", {54, 16}},
                        {"\r", {49, 17}},
                        {"\r", {54, 20}}}},
            LayoutCase{"personal_with_both_no", "\x1b", kPersonalNo},
            LayoutCase{"ansi_artist", "\r",
                       after_personal({{"", {41, 5}},
                                       {"\r", {38, 8}},
                                       {"\r", {32, 11}},
                                       {"\r", {42, 14}},
                                       {"\r", {23, 17}},
                                       {"\r", {63, 17}},
                                       {"\r", {44, 20}},
                                       {"\r", {45, 23}}})},
            LayoutCase{"vga_artist", std::string(kDown) + "\r",
                       after_personal({{"", {41, 5}},
                                       {"\r", {40, 8}},
                                       {"\r", {38, 11}},
                                       {"\r", {32, 14}},
                                       {"\r", {34, 17}},
                                       {"\r", {46, 20}}})},
            LayoutCase{"musician", std::string(kDown) + std::string(kDown) + "\r",
                       after_personal({{"", {41, 5}},
                                       {"\r", {38, 8}},
                                       {"\r", {32, 11}},
                                       {"\r", {40, 14}},
                                       {"\r", {15, 17}},
                                       {"\r", {60, 17}},
                                       {"\r", {44, 20}},
                                       {"\r", {46, 23}}})},
            LayoutCase{"coder", std::string(kUp) + std::string(kUp) + "\r",
                       after_personal({{"", {35, 5}},
                                       {"\r", {38, 8}},
                                       {"\r", {38, 11}},
                                       {"\r", {32, 14}},
                                       {"\r", {50, 17}},
                                       {"\r", {35, 20}},
                                       {"y", {76, 20}},
                                       {"n", {40, 23}}})},
            LayoutCase{"courier_with_yes", std::string(kUp) + "\r",
                       after_personal({{"", {44, 5}},
                                       {"Y", {5, 6}},
                                       {"\r", {5, 7}},
                                       {"\r", {5, 8}},
                                       {"\r", {5, 12}},
                                       {"\r", {5, 13}},
                                       {"\r", {5, 14}},
                                       {"\r", {32, 17}},
                                       {"y", {67, 17}},
                                       {"\r", {20, 20}},
                                       {"\r", {58, 20}}})},
            LayoutCase{"courier_with_no", std::string(kUp) + "\r", after_personal({{"", {44, 5}}, {"n", {5, 12}}})},
            LayoutCase{
                "essay_after_no_role", "\x1b",
                [] {
                    // Without a role the essay follows the personal form directly. Its nine lines
                    // start in column 3 of rows 15 to 23; the first is reached by the Enter that
                    // ends the last personal field.
                    std::vector<Wait> waits = kPersonalNo;
                    waits.push_back({"\r", {3, 15}});
                    for (int row = 16; row <= 23; ++row)
                        waits.push_back({"\r", {3, row}});
                    return waits;
                }()}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
