// Whole runs of the generator: passes, fades, the closing question and the
// final state of the screen.
#include "main_sequence.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

using namespace vok;
using namespace vok::testing;
using namespace std::string_view_literals;

namespace {

const std::string kNineEmptyLines = fields({"", "", "", "", "", "", "", "", ""});

// Two passes: the first answers both questions with Y and is sent back with N;
// the second leaves the alias with Enter and answers N. Only the second
// pass's answers reach the report, under the first pass's alias.
TEST(MainSequence, TwoPassesWriteOneReportFromTheLastPass) {
    ScratchDir dir(ScratchDir::entered);
    MemoryPlatform p;
    type_keys(
        p,
        "\r" + // ANSi Artist
            fields({"First Handle", "AB", "Ann Bee", "Halifax", "Nova Scotia", "010180", "9025550100", "9025550101"}) +
            "Y" + fields({"One", "Two", "Three"}) + "Y" + fields({"Board", "9025550102", "Years"}) +
            fields({"286", "2400"}) + fields({"a", "b", "c", "d", "e", "f", "g", "h"}) + kNineEmptyLines + "n" +
            " " + // sent back
            fields({"Second Handle", "", "Ann Bee", "Halifax", "Nova Scotia", "020280", "9025550200", "9025550201"}) +
            "n" + "N" + fields({"386", "9600"}) + fields({"", "", "", "", "", "", "", ""}) +
            fields({"Second essay", "", "", "", "", "", "", "", ""}) + "Y" + " ");

    ASSERT_EQ(run_program(p), 0);
    EXPECT_EQ(p.keys_left(), 0u);
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_TRUE(report_matches(read_bytes(dir.path() / "AB-vok.app"), "two_passes"));
}

TEST(MainSequence, EndsOnTheExitPictureLitWithTheNormalCursorAtRow24) {
    ScratchDir dir(ScratchDir::entered);
    MemoryPlatform p;
    Console con(p);
    const auto palette = con.machine().dac;
    type_keys(p, "\r" + fields({"", "", "", "", "", "", "", ""}) + "nn" + fields({"", ""}) +
                     fields({"", "", "", "", "", "", "", ""}) + kNineEmptyLines + "Y ");
    try {
        run_generator(con);
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(con.machine().cursor, (ScreenPos{1, 24}));
    EXPECT_EQ(con.machine().cursor_shape, CursorShape::normal);
    EXPECT_EQ(con.machine().dac, palette);
}

// Without a role nothing fades in between the two fades of a pass; the later
// screens must still come up in their colours, not black.
TEST(MainSequence, WithoutARoleEveryLaterScreenKeepsItsColours) {
    ScratchDir dir(ScratchDir::entered);
    MemoryPlatform p;
    Console con(p);
    const auto palette = con.machine().dac;
    const std::string pass = fields({"", "", "", "", "", "", "", ""}) + "nn" + fields({"", ""}) + kNineEmptyLines;
    type_keys(p, "\x1b" + pass + "N " + pass);
    // The key script runs out at the second closing question, which is drawn
    // without a fade: the palette then is what the applicant sees.
    EXPECT_THROW(run_generator(con), KeysExhausted);
    EXPECT_EQ(row_text(con.machine(), 1, 1, 63), "                 Thank you for filling out the VOK Application!");
    EXPECT_EQ(con.machine().dac, palette);
}

// Records each palette fade as it begins: its direction and the screen it
// dims or lights, with the cursor's shape and place at that moment; a fade
// over a screen that shows nothing is its last step alone, logged "at once".
class FadeLog : public MemoryPlatform {
public:
    const Console* console = nullptr;

    void dac_written(std::uint8_t index, Rgb6 value) override {
        MemoryPlatform::dac_written(index, value);
        if (index != 63) return; // the last register of each step of 64: white, its level
        const Machine& m = console->machine();
        std::string cursor = m.cursor_shape == CursorShape::hidden   ? " hidden"
                             : m.cursor_shape == CursorShape::normal ? " normal"
                                                                     : " standard";
        cursor += " " + std::to_string(m.cursor.col) + "," + std::to_string(m.cursor.row);
        steps_.push_back({value.r, screen_name(m), cursor});
    }

    // The steps grouped into fades: each step one level on from the one before
    // in the same direction, else the first of a new fade.
    std::vector<std::string> fades() const {
        std::vector<std::string> out;
        for (std::size_t first = 0; first < steps_.size();) {
            std::size_t end = first + 1;
            const int direction = end < steps_.size() ? steps_[end].level - steps_[first].level : 0;
            while (end < steps_.size() && (direction == 1 || direction == -1) &&
                   steps_[end].level - steps_[end - 1].level == direction)
                ++end;
            const Step& step = steps_[first];
            const bool in = end - first == 1 ? step.level != 0 : direction == 1;
            out.push_back(std::string(in ? "in " : "out ") + step.screen + (in ? step.cursor : "") +
                          (end - first == 1 ? " at once" : ""));
            first = end;
        }
        return out;
    }

private:
    struct Step {
        int level;
        std::string screen, cursor;
    };
    static std::string screen_name(const Machine& m) {
        const std::string text = screen_text(m);
        const std::pair<std::string_view, const char*> screens[] = {
            {"A VOK Coding Department Production", "title"}, {"Personal Information", "personal"},
            {"VOK Coder Application Information", "coder"},  {"Why Do You Want to Join VOK?", "essay"},
            {"Thank you for filling out", "closing"},        {"Programmed by:", "exit"},
        };
        for (auto [marker, name] : screens)
            if (text.find(marker) != std::string::npos) return name;
        return "blank";
    }
    std::vector<Step> steps_;
};

struct FadeCase {
    const char* what;
    std::string keys;
    std::vector<std::string> fades;
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.what; }

class ScreenChanges : public ::testing::TestWithParam<FadeCase> {};

// Every picture is drawn while the palette is dark and then faded in; the
// closing question follows the essay at full colour.
TEST_P(ScreenChanges, FadeInTheirOrderWithTheCursorAsEachScreenNeeds) {
    const FadeCase& c = GetParam();
    ScratchDir dir(ScratchDir::entered);
    FadeLog p;
    Console con(p);
    p.console = &con;
    type_keys(p, c.keys);
    try {
        run_generator(con);
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(p.fades(), c.fades);
    EXPECT_EQ(p.keys_left(), 0u);
}

const std::string kPersonalNo = fields({"", "", "", "", "", "", "", ""}) + "nn" + fields({"", ""});

INSTANTIATE_TEST_SUITE_P(
    Runs, ScreenChanges,
    ::testing::Values(FadeCase{"coder",
                               std::string(kUp) + std::string(kUp) + "\r" + kPersonalNo + fields({"", "", "", "", ""}) +
                                   "yn" + fields({""}) + kNineEmptyLines + "Y ",
                               {"out blank at once", "in title hidden 1,17", "out title", "in personal hidden 1,1",
                                "out personal", "in coder normal 1,1", "out coder", "in essay hidden 1,1",
                                "out closing", "in exit hidden 1,1"}},
                      FadeCase{"no_role_sent_back_once",
                               "\x1b" + kPersonalNo + kNineEmptyLines + "N " + kPersonalNo + kNineEmptyLines + "Y ",
                               {"out blank at once", "in title hidden 1,17", "out title", "in personal hidden 1,1",
                                "out personal", "in essay hidden 1,1", "out closing", "in personal hidden 1,1",
                                "out personal", "in essay hidden 1,1", "out closing", "in exit hidden 1,1"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(MainSequence, CtrlBreakInAFormEndsWith255AndWritesNoReport) {
    ScratchDir dir(ScratchDir::entered);
    MemoryPlatform p;
    type_keys(p, "\r" + fields({"Half", "HB"}) + "Ann");
    p.press_break();
    EXPECT_EQ(run_program(p), 255);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The closing question's screen, in the menu's colours (white on black).
const std::string kQuestion = "                 Thank you for filling out the VOK Application!\n"
                              "\n"
                              "\n"
                              "  Have you filled out all of the information in this application completely\n"
                              "  and honestly?\n"
                              "\n"
                              "\n";

std::string rows(const Machine& m, int first, int last) {
    std::string out;
    for (int row = first; row <= last; ++row) {
        std::string line = row_text(m, row);
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

struct ClosingCase {
    const char* what;
    std::string_view keys;
    char answer;
    int beeps;
    std::string text_from_row_8;
};

void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.what; }

class ClosingQuestion : public ::testing::TestWithParam<ClosingCase> {};

const std::string kInstructions = "  This application produces a file with the extension .APP.  This is a\n"
                                  "  text file.  Zip this file along with some of your best work and upload\n"
                                  "  it to Tarnwell on Emberhold (555)--VOK CHQ or upload it to\n"
                                  "  any VOK Member and they will make sure it gets to Tarnwell.\n";
const std::string kSendBack = "  This application will now send you back to the information entering\n"
                              "  section.  If you wish to quit, press CTRL-BREAK at any time.\n";

TEST_P(ClosingQuestion, ShowsItsTextAndBeepsAtOtherKeys) {
    const ClosingCase& c = GetParam();
    MemoryPlatform p;
    Console con(p);
    con.set_text_attr(0x0F);
    con.machine().put(40, 20, {'#', 0x4E}); // something of the essay screen
    type_keys(p, c.keys);

    EXPECT_EQ(ask_closing_question(con), c.answer);

    std::string text = kQuestion + c.text_from_row_8;
    while (std::count(text.begin(), text.end(), '\n') < 25)
        text += '\n';
    EXPECT_EQ(rows(con.machine(), 1, 25), text);
    std::string attrs;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col)
            attrs += "0F";
        attrs += '\n';
    }
    EXPECT_EQ(screen_attrs(con.machine()), attrs);
    EXPECT_EQ(con.machine().cursor_shape, CursorShape::hidden);
    EXPECT_EQ(p.tones.size(), static_cast<std::size_t>(2 * c.beeps));
    for (std::size_t i = 0; i < p.tones.size(); i += 2)
        EXPECT_EQ(p.tones[i].divisor, 5423);
    EXPECT_EQ(p.keys_left(), 0u);
    // Nothing of the keys read is left for the next one, which after N is the
    // first field of the next pass.
    type_keys(p, "z");
    EXPECT_EQ(con.read_key(), 'z');
}

INSTANTIATE_TEST_SUITE_P(Keys, ClosingQuestion,
                         ::testing::Values(ClosingCase{"upper_Y", "Y ", 'Y', 0, kInstructions},
                                           ClosingCase{"lower_y", "y\r", 'y', 0, kInstructions},
                                           ClosingCase{"upper_N", "N ", 'N', 0, kSendBack},
                                           ClosingCase{"lower_n_after_wrong_keys", "q\r n ", 'n', 3, kSendBack},
                                           ClosingCase{"an_extended_key_beeps_once_and_never_answers",
                                                       "\0Y\0N\0n\0yn\r"sv, 'n', 4, kSendBack},
                                           ClosingCase{"an_extended_key_dismisses_whole", "N\0H"sv, 'N', 0, kSendBack},
                                           ClosingCase{"a_function_key_dismisses_whole", "Y\0\x86"sv, 'Y', 0,
                                                       kInstructions}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
