// The ANSI driver as tables of input bytes against the canvas cells, cursor and
// attribute they leave, in the manner of a terminal emulator's test scripts.
#include "ansi_driver.h"
#include "cell_look.h"
#include "cp437.h"
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vok;
using namespace std::string_literals;

namespace {

constexpr char kEsc = '\x1b';

// A run of cells the screen must hold after the input: CP437 bytes from
// (col, row) on, all in one attribute. Every other cell must still be blank.
struct CellRun {
    int col, row;
    std::string cp437;
    // A VGA text attribute: the low four bits are the foreground, bits 4 to 6 the background, and
    // bit 7 is blink or a bright background. 0x07 is light grey on black, the state a new driver
    // starts in.
    std::uint8_t attr = 0x07;
};

// The defaulted fields come last so that most rows can stop at the cursor. They are filled by
// position, so a row that sets the rules must also write the attribute and the 25 rows before
// them.
struct DriverCase {
    const char* what;
    std::string input;
    std::vector<CellRun> cells;
    ArtPos cursor;
    std::uint8_t attr = 0x07; // the driver's attribute afterwards
    int rows = 25;
    AnsiRules rules{};
};

// Under these rules a row brought in by scrolling is black, whereas the default rules fill it with
// the current background; ArtScrollsInBlackRows compares the two.
const AnsiRules kArt{true, AnsiLayout::dos};
const AnsiRules kModernArt{true, AnsiLayout::modern};
// Behaves as the DOS layout until a sequence appears that counts as a sign of a modern terminal,
// and as the modern one from there on.
const AnsiRules kArtByContent{true, AnsiLayout::by_content};

// The argument may run on past the sequence: esc("[31mX") is the colour change and then the glyph
// X. An empty argument gives a lone ESC.
std::string esc(std::string_view rest) { return kEsc + std::string(rest); }
// n must not be negative, since the cast would turn it into a huge size and the string constructor
// would throw.
std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Rows that leave the top and bells, as text.
struct RecordingSink : AnsiSink, ArtRowSink {
    // One object plays both sinks: the driver reports bells to it and the canvas reports rows.
    int bells = 0;
    std::vector<std::string> rows; // each row's characters, without trailing blanks
    void bell() override { ++bells; }
    void row_scrolled_off(std::span<const ArtCell> row, bool) override {
        std::string text;
        for (const ArtCell& c : row)
            text += static_cast<char>(cp437_byte(c.ch));
        // For a blank row find_last_not_of returns npos, and npos + 1 wraps round to 0, so the row
        // is recorded as an empty string instead of needing a case of its own.
        rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
};

class Driven {
public:
    // Rows come before width here, the reverse of the canvas constructor, because most tests
    // change the rows alone. The rules are set before any byte is fed.
    explicit Driven(int rows = 25, int width = kColumns, AnsiRules rules = {}) : canvas(width, rows, &sink) {
        driver.set_rules(rules);
    }
    void feed(std::string_view bytes) {
        // The length goes along with the pointer, so zero bytes reach the driver. The cast to
        // unsigned keeps bytes above 0x7F, such as CP437 blocks, from turning negative.
        driver.feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }
    // The canvas's first 80 columns as the text page would hold them.
    const Machine& machine() {
        page.set_rows(canvas.rows());
        // Rows and columns count from 1. The smaller of the two widths is used because the canvas
        // may be narrower than the page, as in the tests with 4 and 40 columns, or wider.
        for (int row = 1; row <= canvas.rows(); ++row)
            for (int col = 1; col <= std::min(canvas.width(), kColumns); ++col)
                page.put(col, row, {cp437_byte(canvas.at(col, row).ch), canvas.at(col, row).attr});
        page.ice_colours = canvas.ice_colours;
        return page;
    }
    // Reads the canvas directly, for what the page cannot show: exact colours and columns beyond
    // 80.
    const ArtCell& cell(int col, int row) const { return canvas.at(col, row); }

    // Declaration order is construction order: the canvas takes the sink's address and the driver
    // takes both, so sink, canvas and driver have to stay in this sequence.
    RecordingSink sink;
    ArtCanvas canvas;
    AnsiDriver driver{canvas, &sink};
    Machine page;
};

// Feeds the input to a new driver and paints the expected runs on a second, blank page; then the
// two pages are compared as a whole. A stray glyph or colour anywhere fails the case, not just one
// inside a run.
void expect_case(const DriverCase& c) {
    SCOPED_TRACE(c.what);
    Driven d(c.rows, kColumns, c.rules);
    d.feed(c.input);
    Machine expected;
    expected.set_rows(c.rows);
    // Runs are painted in order and do not wrap: a run at column 5 with 76 characters ends exactly
    // at column 80.
    for (const auto& run : c.cells)
        for (std::size_t i = 0; i < run.cp437.size(); ++i)
            expected.put(run.col + static_cast<int>(i), run.row, {static_cast<std::uint8_t>(run.cp437[i]), run.attr});
    EXPECT_EQ(screen_text(d.machine(), 1, c.rows), screen_text(expected, 1, c.rows));
    EXPECT_EQ(screen_attrs(d.machine(), 1, c.rows), screen_attrs(expected, 1, c.rows));
    // ArtPos is column first, while the H sequence gives the row first, so ESC[5;10H is expected
    // as {10, 5}.
    EXPECT_EQ(d.canvas.cursor, c.cursor) << "cursor at " << d.canvas.cursor.col << "," << d.canvas.cursor.row;
    EXPECT_EQ(d.driver.attr(), c.attr);
}

const std::string kEighty = repeat('x', 80);

TEST(AnsiDriver, ControlBytesAndWrapping) {
    // Tab stops are columns 1, 9, 17 and so on: a tab from column 9 goes to 17, and one from 75
    // stops at 80 because 81 does not exist. LF on the bottom row moves END from row 25 to 24 and
    // leaves the cursor in column 8. With wrapping off, the 81st and later glyphs replace each
    // other in column 80, so the last one stays.
    const DriverCase cases[] = {
        {"text", "AB", {{1, 1, "AB"}}, {3, 1}},
        {"CR LF", "AB\r\nC", {{1, 1, "AB"}, {1, 2, "C"}}, {2, 2}},
        {"LF keeps the column", "AB\nC", {{1, 1, "AB"}, {3, 2, "C"}}, {4, 2}},
        {"BS moves left without erasing", "AB\bC", {{1, 1, "AC"}}, {3, 1}},
        {"BS stops at column 1", "\b\bX", {{1, 1, "X"}}, {2, 1}},
        {"TAB to the next stop", "\tX", {{9, 1, "X"}}, {10, 1}},
        {"TAB from a stop", "12345678\tX", {{1, 1, "12345678"}, {17, 1, "X"}}, {18, 1}},
        {"TAB past the last stop stops at column 80", esc("[1;75H") + "\tX", {{80, 1, "X"}}, {1, 2}},
        {"BEL draws nothing", "\a", {}, {1, 1}},
        {"control bytes are glyphs", "\x01\x00\x1a\x1f\x7f"s, {{1, 1, "\x01\x00\x1a\x1f\x7f"s}}, {6, 1}},
        {"column 80 wraps at once", kEighty, {{1, 1, kEighty}}, {1, 2}},
        {"a full bottom row scrolls the screen",
         esc("[2;1HTOP") + esc("[25;1H") + kEighty,
         {{1, 1, "TOP"}, {1, 24, kEighty}},
         {1, 25}},
        {"LF on the bottom row scrolls", "TOP" + esc("[25;5HEND") + "\n", {{5, 24, "END"}}, {8, 25}},
        {"50 rows scroll at row 50", "TOP" + esc("[50;1HEND") + "\r\n", {{1, 49, "END"}}, {1, 50}, 0x07, 50},
        {"wrap off: column 80 is overwritten",
         esc("[?7l") + kEighty + "YZ",
         {{1, 1, kEighty.substr(0, 79) + "Z"}},
         {80, 1}},
        {"wrap off with =", esc("[=7l") + kEighty + "Z", {{1, 1, kEighty.substr(0, 79) + "Z"}}, {80, 1}},
        {"wrap off without a marker", esc("[7l") + kEighty + "Z", {{1, 1, kEighty.substr(0, 79) + "Z"}}, {80, 1}},
        {"wrap back on", esc("[?7l") + esc("[?7h") + kEighty + "Z", {{1, 1, kEighty}, {1, 2, "Z"}}, {2, 2}},
        {"other modes leave wrap on", esc("[?25l") + esc("[=3l") + kEighty, {{1, 1, kEighty}}, {1, 2}},
    };
    for (const auto& c : cases)
        expect_case(c);
}

TEST(AnsiDriver, CursorSequences) {
    const std::string at_10_10 = esc("[10;10H");
    // Absolute moves treat the two axes differently: a column past the edge is clamped, so 3;200
    // lands on {80, 3}, but a row past the screen drops the whole move, so 26;5 leaves {10, 10}.
    // Relative moves clamp on both axes. A count of 0 means 1, and a count too long for an integer
    // saturates instead of wrapping round.
    const DriverCase cases[] = {
        {"H", esc("[5;10H"), {}, {10, 5}},
        {"f", esc("[5;10f"), {}, {10, 5}},
        {"H without parameters homes", at_10_10 + esc("[H"), {}, {1, 1}},
        {"missing row", esc("[;5H"), {}, {5, 1}},
        {"missing column", esc("[5H"), {}, {1, 5}},
        {"zeros count as 1", at_10_10 + esc("[0;0H"), {}, {1, 1}},
        {"column clamped", esc("[3;200H"), {}, {80, 3}},
        {"row off the screen ignored", at_10_10 + esc("[26;5H"), {}, {10, 10}},
        {"row 50 in the tall mode", esc("[50;2H"), {}, {2, 50}, 0x07, 50},
        {"row 51 in the tall mode ignored", esc("[51;2H"), {}, {1, 1}, 0x07, 50},
        {"A", at_10_10 + esc("[3A"), {}, {10, 7}},
        {"A without a count", at_10_10 + esc("[A"), {}, {10, 9}},
        {"A with 0", at_10_10 + esc("[0A"), {}, {10, 9}},
        {"A stops at row 1", at_10_10 + esc("[99A"), {}, {10, 1}},
        {"huge counts saturate", at_10_10 + esc("[99999999999999999999A"), {}, {10, 1}},
        {"B stops at the bottom", at_10_10 + esc("[99B"), {}, {10, 25}},
        {"B in the tall mode", at_10_10 + esc("[99B"), {}, {10, 50}, 0x07, 50},
        {"C", at_10_10 + esc("[5C"), {}, {15, 10}},
        {"C stops at column 80", at_10_10 + esc("[255C"), {}, {80, 10}},
        {"D stops at column 1", at_10_10 + esc("[255D"), {}, {1, 10}},
        {"s and u", esc("[5;6H") + esc("[s") + esc("[H") + "AB" + esc("[u") + "C", {{1, 1, "AB"}, {6, 5, "C"}}, {7, 5}},
        {"u without s goes home", at_10_10 + esc("[u"), {}, {1, 1}},
    };
    for (const auto& c : cases)
        expect_case(c);
}

TEST(AnsiDriver, ErasingUsesTheCurrentAttribute) {
    // J ignores its parameter: it clears the whole screen and sends the cursor home. K leaves the
    // cursor in place and fills from there, cursor cell included: from column 5 that is 80 - 4 =
    // 76 blanks, in 0x47 after a red background was set over the light grey text.
    const DriverCase cases[] = {
        {"J clears and homes", "ABC\r\nDEF" + esc("[2J"), {}, {1, 1}},
        {"J with any parameter", "ABC" + esc("[1J") + "X", {{1, 1, "X"}}, {2, 1}},
        {"K to the end of the line", "ABCDEF\r\nGH" + esc("[1;3H") + esc("[K"), {{1, 1, "AB"}, {1, 2, "GH"}}, {3, 1}},
        {"K in a colour",
         "ABCDEF" + esc("[1;5H") + esc("[41m") + esc("[K"),
         {{1, 1, "ABCD"}, {5, 1, repeat(' ', 76), 0x47}},
         {5, 1},
         0x47},
    };
    for (const auto& c : cases)
        expect_case(c);
    // Cleared in the current colour, every row of the tall mode included.
    Driven tall(50);
    tall.feed("ABC" + esc("[44m") + esc("[2J"));
    // Built in the form screen_attrs returns: two hex digits for each cell and a line end after
    // each row, so blue under light grey is "17" eighty times.
    std::string blue_rows;
    for (int row = 1; row <= 50; ++row) {
        for (int col = 1; col <= kColumns; ++col)
            blue_rows += "17";
        blue_rows += '\n';
    }
    EXPECT_EQ(screen_attrs(tall.machine(), 1, 50), blue_rows);
    // The attributes alone would also match if the letters had stayed, so the text is checked as
    // well.
    EXPECT_EQ(row_text(tall.machine(), 1, 1, 3), "   ");
}

TEST(AnsiDriver, GraphicRenditions) {
    struct Sgr {
        std::string params;
        std::uint8_t attr;
    };
    // ANSI and VGA number the colours differently: red is 1 in ANSI and 4 in VGA, so 31 gives
    // 0x04. 1;5;33;41 adds up as blink 0x80, red background 0x40, brown 0x06 and bold 0x08, which
    // is 0xCE. Under these rules 7 does not swap: 1;31;44;7 becomes black on light grey with bold
    // kept, 0x78. In 48;5;5;1 the second 5 is the colour and the 1 is bold again, hence 0x5F.
    const Sgr cases[] = {
        {"", 0x07},
        {"0", 0x07},
        {"1", 0x0F},
        {"5", 0x87},
        {"31", 0x04},
        {"1;31", 0x0C},
        {"34", 0x01},
        {"33", 0x06},
        {"44", 0x17},
        {"1;5;33;41", 0xCE},
        {"1;5;33;41;0", 0x07},
        {"1;5;7", 0xF8}, // black on light grey, bright and blink kept
        {"1;31;44;7", 0x78},
        {"1;5;31;8", 0x80}, // black on black
        {"1;22", 0x07},
        {"5;25", 0x07},
        {"7;27", 0x07},
        {"1;7;27", 0x0F},
        {"1;32;39", 0x0F},
        {"5;42;49", 0x87},
        {"4", 0x07}, // unsupported renditions change nothing
        {"1;4;91;101", 0xCC},
        // The bright eight: bright whatever the intensity, a background that never blinks.
        {"91", 0x0C},
        {"90", 0x08},
        {"97", 0x0F},
        {"91;22", 0x0C},
        {"22;94", 0x09},
        {"101", 0xC7},
        {"5;104", 0x97},
        {"107;49", 0x07},
        {"93;39", 0x07},
        // 256 colours: 0-15 are the ANSI colours, the rest the nearest VGA colour.
        {"38;5;1", 0x04},
        {"38;5;9", 0x0C},
        {"38;5;12", 0x09},
        {"48;5;4", 0x17},
        {"48;5;5;1", 0x5F},
        {"48;5;15", 0xF7}, // a bright background sets bit 7
        {"38;5;196", 0x04},
        {"38;5;226", 0x0E},
        {"38;5;240", 0x08},
        {"38;5;231", 0x0F},
        {"38;5;999", 0x0F}, // the index saturates at 255, the lightest grey
        // 24-bit colours.
        {"38;2;255;255;255", 0x0F},
        {"1;38;2;0;0;0", 0x00},
        {"1;38;2;0;170;170;44", 0x13},
        {"38;2;170;85;0", 0x06},
        {"38;2;999;0;0", 0x04}, // channels saturate at 255
        {"48;2;255;85;85", 0xC7},
        {"48;2;170;0;0", 0x47},
        {"5;48;2;0;0;170", 0x17}, // a dark background clears bit 7
        // The colon forms, with and without the colour space.
        {"38:5:2", 0x02},
        {"38:2:255:255:85", 0x0E},
        {"38:2::255:255:85", 0x0E},
        {"38:2:0:255:255:85", 0x0E},
        {"48:5:9;1", 0xCF},
        {"38:5;1", 0x0F}, // a colon form without its colour is skipped alone
        // Incomplete or unknown forms end the list.
        {"38;5", 0x07},
        {"38;2;1;2", 0x07},
        {"38;7;1", 0x07},
        {"0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1", 0x0F},   // the 16th parameter counts
        {"0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1", 0x07}, // the 17th is dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ESC[" + c.params + "m");
        Driven d;
        d.feed(esc("[" + c.params + "m") + "X");
        // The glyph in the first cell shows that the sequence was consumed whole, with none of its
        // bytes drawn.
        EXPECT_EQ(d.cell(1, 1).ch, U'X');
        EXPECT_EQ(d.cell(1, 1).attr, c.attr);
        // The cell shows the colour at the time X was drawn; this shows that the driver keeps the
        // same one for what follows.
        EXPECT_EQ(d.driver.attr(), c.attr);
    }
}

// SGR 1 and 22 (and 0) alone set the intensity the plain colours use; an
// exact colour's stand-in never changes it, in either direction.
TEST(AnsiDriver, BoldIsKeptApartFromExactColours) {
    // In the second case 1;31 gives 0x0C, the exact purple stands in as the dark 0x05, and the
    // next 31 is 0x0C again because bold was never cleared. In the blink case bit 7 of 0xF7
    // belongs to the white background, so it goes when 40 replaces that background, leaving 0x07.
    const DriverCase cases[] = {
        {"a dark grey stand-in does not make a later plain colour bright",
         esc("[1;85;85;85tA") + esc("[37mB"),
         {{1, 1, "A", 0x08}, {2, 1, "B", 0x07}},
         {3, 1},
         0x07},
        {"a dark stand-in does not take the bold away",
         esc("[1;31mA") + esc("[38;2;152;41;149mB") + esc("[31mC"),
         {{1, 1, "A", 0x0C}, {2, 1, "B", 0x05}, {3, 1, "C", 0x0C}},
         {4, 1},
         0x0C},
        {"the same through 256 colours and 39",
         esc("[1m") + esc("[38;5;1mA") + esc("[39mB"),
         {{1, 1, "A", 0x04}, {2, 1, "B", 0x0F}},
         {3, 1},
         0x0F},
        {"22 leaves a bright stand-in alone",
         esc("[38;2;255;255;255m") + esc("[22mA") + esc("[32mB"),
         {{1, 1, "A", 0x0F}, {2, 1, "B", 0x02}},
         {3, 1},
         0x02},
        {"a bright exact background leaves no blink behind",
         esc("[48;5;15mA") + esc("[40mB"),
         {{1, 1, "A", 0xF7}, {2, 1, "B", 0x07}},
         {3, 1}},
        {"the plain background under an exact one comes back",
         esc("[44m") + esc("[48;2;170;0;0mA") + esc("[49;1mB") + esc("[41;38;5;16mC"),
         {{1, 1, "A", 0x47}, {2, 1, "B", 0x0F}, {3, 1, "C", 0x40}},
         {4, 1},
         0x40},
    };
    for (const auto& c : cases)
        expect_case(c);
}

// Control strings are never drawn: each kind ends at BEL, ST, CAN or SUB, and
// an ESC ends it and starts a new sequence.
TEST(AnsiDriver, ControlStringsAreConsumedWhole) {
    // Crossed with the five kinds of string below, these four ends give twenty combinations, each
    // with a driver of its own.
    const std::pair<const char*, std::string> ends[] = {
        {"BEL", "\a"}, {"ST", esc("\\")}, {"CAN", "\x18"}, {"SUB", "\x1a"}};
    for (const char kind : {']', 'P', 'X', '^', '_'}) {
        for (const auto& [name, end] : ends) {
            SCOPED_TRACE(std::string("ESC ") + kind + " ended by " + name);
            Driven d;
            // The payload holds what would show if it leaked: CR and LF would move the cursor,
            // \x01 and \xdb would draw glyphs, and [31m lacks its ESC, so it would be drawn as
            // text.
            d.feed("A" + esc(std::string(1, kind)) + "8;;http://x.test/a\r\n\x01\xdb[31m" + end + "B");
            // B directly after A means that the string neither drew anything nor moved the cursor.
            EXPECT_EQ(row_text(d.machine(), 1, 1, 3), "AB ");
            EXPECT_EQ(row_text(d.machine(), 2, 1, 1), " ");
            // The BEL that ends a string is part of it and must not ring.
            EXPECT_EQ(d.sink.bells, 0);
            EXPECT_EQ(d.driver.attr(), 0x07);
            EXPECT_EQ(d.driver.open_string_bytes(), 0u);
        }
        SCOPED_TRACE(std::string("ESC ") + kind + " without an end");
        Driven d;
        d.feed("A" + esc(std::string(1, kind)) + "4;0;rgb:00/00/00\r\nXYZ");
        EXPECT_EQ(row_text(d.machine(), 1, 1, 2), "A ");
        // The count starts after ESC and the kind byte: 16 for 4;0;rgb:00/00/00, 2 for CR LF and 3
        // for XYZ make 21. It stays above zero because the string is still open.
        EXPECT_EQ(d.driver.open_string_bytes(), 21u);
    }
    // An ESC inside a string cannot be judged until the byte after it is known: with a backslash
    // it is the end mark, with [ it begins a sequence that has to take effect, as the red X of the
    // first case shows.
    const DriverCase cases[] = {
        {"an ESC ends a string and starts a sequence",
         esc("]8;;http://x.test") + esc("[31mX"),
         {{1, 1, "X", 0x04}},
         {2, 1},
         0x04},
        {"ESC ESC: the second starts afresh", esc("]0;t") + esc("") + esc("[1mX"), {{1, 1, "X", 0x0F}}, {2, 1}, 0x0F},
        {"a string in a row of text", "AB" + esc("]8;;u\a") + "CD" + esc("]8;;\a"), {{1, 1, "ABCD"}}, {5, 1}},
        {"BEL after ESC ] ends the empty string", esc("]\a") + "X", {{1, 1, "X"}}, {2, 1}},
        {"ESC P after a CSI's ESC", esc("[3") + esc("Pq#0;2;0;0;0~~\x18") + "X", {{1, 1, "X"}}, {2, 1}},
    };
    for (const auto& c : cases)
        expect_case(c);
}

// The bound keeps a string that never ends from hiding all that follows.
TEST(AnsiDriver, AControlStringEndsAtItsBound) {
    Driven d;
    // One byte short of the bound the string is still open and counts what it has swallowed.
    d.feed(esc("P") + repeat('q', static_cast<int>(kAnsiStringBound) - 1));
    EXPECT_EQ(d.driver.open_string_bytes(), kAnsiStringBound - 1);
    // The q is the byte that reaches the bound and is still swallowed. Z is the first byte after
    // it and is drawn in column 1.
    d.feed("qZ");
    EXPECT_EQ(d.driver.open_string_bytes(), 0u);
    EXPECT_EQ(row_text(d.machine(), 1, 1, 2), "Z ");
}

TEST(AnsiDriver, ArtScrollsInBlackRows) {
    // Leaves blue as the current background and the cursor behind BAR on the bottom row, so the
    // next LF scrolls.
    const std::string bar = esc("[44m") + esc("[25;1H") + "BAR";
    // The new bottom row is black while the driver's attribute stays 0x17: the colour is not
    // reset, so text written next would be blue again. In the wrap case BAR takes three columns
    // and 77 glyphs fill the other 80 - 3, so the last of them causes the scroll.
    const DriverCase cases[] = {
        {"LF on the bottom row", bar + "\r\n", {{1, 24, "BAR", 0x17}}, {1, 25}, 0x17, 25, kArt},
        {"a wrap on the bottom row",
         bar + esc("[1;80H") + esc("[25;4H") + repeat('w', 77),
         {{1, 24, "BAR" + repeat('w', 77), 0x17}},
         {1, 25},
         0x17,
         25,
         kArt},
        {"the programs' windows scroll in their colours",
         bar + "\r\n",
         {{1, 24, "BAR", 0x17}, {1, 25, repeat(' ', 80), 0x17}},
         {1, 25},
         0x17},
        {"an exact background too", esc("[48;2;1;2;3m") + esc("[25;1H") + "\n", {}, {1, 25}, 0x07, 25, kArt},
        {"erasing keeps the colours", esc("[44m") + esc("[K"), {{1, 1, repeat(' ', 80), 0x17}}, {1, 1}, 0x17, 25, kArt},
    };
    for (const auto& c : cases)
        expect_case(c);
    // The page holds VGA attributes alone, and the one nearest to 1,2,3 is black, so the case
    // above cannot tell an exact background from none. The cells are looked at directly here: a
    // plain cell in the new row, the exact colour still on the row that moved up.
    Driven d(25, kColumns, kArt);
    d.feed(esc("[48;2;1;2;3m") + esc("[25;1HX") + "\n");
    EXPECT_EQ(d.cell(1, 25), ArtCell{});
    EXPECT_EQ(d.cell(1, 24).bg, ExactColour::of_rgb({1, 2, 3}));
}

// DOS wraps as soon as the last column is written; a modern terminal holds
// the cursor there until the next glyph, and CR, LF and moves cancel that.
TEST(AnsiDriver, ImmediateAgainstDeferredWrap) {
    const std::string line = kEighty + "\r\n";
    // Under DOS rules the 80th glyph already moves the cursor to {1, 2}, so CR LF takes it to row
    // 3 and row 2 stays blank. The modern layout holds it at {80, 1}, so the same CR LF leads to
    // row 2. BS from the held position goes to column 79, where Y replaces an x. By content, 256
    // colours, 24-bit SGR, bright colours and an OSC string count as signs of a modern terminal;
    // the editor's t sequence and a DCS string do not.
    const DriverCase cases[] = {
        {"DOS: an 80-cell line and CR LF leave a blank row",
         line + "Y",
         {{1, 1, kEighty}, {1, 3, "Y"}},
         {2, 3},
         0x07,
         25,
         kArt},
        {"modern: CR LF cancels the wrap", line + "Y", {{1, 1, kEighty}, {1, 2, "Y"}}, {2, 2}, 0x07, 25, kModernArt},
        {"modern: the cursor waits in the last column", kEighty, {{1, 1, kEighty}}, {80, 1}, 0x07, 25, kModernArt},
        {"modern: the next glyph wraps first",
         kEighty + "YZ",
         {{1, 1, kEighty}, {1, 2, "YZ"}},
         {3, 2},
         0x07,
         25,
         kModernArt},
        {"modern: SGR and strings keep the wrap pending",
         kEighty + esc("[31m") + esc("]8;;u\a") + "Y",
         {{1, 1, kEighty}, {1, 2, "Y", 0x04}},
         {2, 2},
         0x04,
         25,
         kModernArt},
        {"modern: BS from the held cursor",
         kEighty + "\bY",
         {{1, 1, kEighty.substr(0, 78) + "Yx"}},
         {80, 1},
         0x07,
         25,
         kModernArt},
        {"modern: a move cancels it",
         kEighty + esc("[1;1H") + "Y",
         {{1, 1, "Y" + kEighty.substr(1)}},
         {2, 1},
         0x07,
         25,
         kModernArt},
        {"modern: the bottom row scrolls only for the next glyph",
         "T" + esc("[25;1H") + kEighty,
         {{1, 1, "T"}, {1, 25, kEighty}},
         {80, 25},
         0x07,
         25,
         kModernArt},
        {"modern: wrap off overwrites the last column",
         esc("[?7l") + kEighty + "YZ",
         {{1, 1, kEighty.substr(0, 79) + "Z"}},
         {80, 1},
         0x07,
         25,
         kModernArt},
        {"by content: DOS without a sign", line + "Y", {{1, 1, kEighty}, {1, 3, "Y"}}, {2, 3}, 0x07, 25, kArtByContent},
        {"by content: an editor's 24-bit sequence is DOS's",
         esc("[1;1;2;3t") + esc("[0m") + line + "Y",
         {{1, 1, kEighty}, {1, 3, "Y"}},
         {2, 3},
         0x07,
         25,
         kArtByContent},
        {"by content: 256 colours",
         esc("[38;5;7m") + line + "Y",
         {{1, 1, kEighty}, {1, 2, "Y"}},
         {2, 2},
         0x07,
         25,
         kArtByContent},
        {"by content: 24-bit colours",
         esc("[48:2::0:0:0m") + line + "Y",
         {{1, 1, kEighty}, {1, 2, "Y"}},
         {2, 2},
         0x07,
         25,
         kArtByContent},
        {"by content: a bright colour",
         esc("[97;37m") + line + "Y",
         {{1, 1, kEighty}, {1, 2, "Y"}},
         {2, 2},
         0x07,
         25,
         kArtByContent},
        {"by content: an OSC string",
         esc("]0;title\a") + line + "Y",
         {{1, 1, kEighty}, {1, 2, "Y"}},
         {2, 2},
         0x07,
         25,
         kArtByContent},
        {"by content: a DCS string is no sign",
         esc("P0;1|x\a") + line + "Y",
         {{1, 1, kEighty}, {1, 3, "Y"}},
         {2, 3},
         0x07,
         25,
         kArtByContent},
    };
    for (const auto& c : cases)
        expect_case(c);
}

// SGR 7 and 27: DOS sets black on light grey and back; a modern terminal
// swaps the layers, exact colours too, until 27 or 0.
TEST(AnsiDriver, ReverseVideoOfTheModernLayout) {
    struct Case {
        std::string params;
        AnsiRules rules;
        ArtCell cell;
    };
    const auto rgb = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) { return ExactColour::of_rgb({r, g, b}); };
    // In the modern layout the swap is a state, not a one-time change, so 7;31;44 ends at 0x41
    // just as 31;44;7 does. Bold red turned into a background needs an exact colour, index 9,
    // beside 0xC1, since bit 7 alone would mean blink. The case with 5 has the same attribute and
    // no exact colour, and there the bit does mean blink.
    const Case cases[] = {
        {"31;44;7", kArt, {'X', 0x70, {}, {}}},
        {"31;44;7", kModernArt, {'X', 0x41, {}, {}}},
        {"31;44;7;27", kModernArt, {'X', 0x14, {}, {}}},
        {"7;31;44", kModernArt, {'X', 0x41, {}, {}}},
        {"1;31;44;7", kModernArt, {'X', 0xC1, {}, ExactColour::of_index(9)}},
        {"5;31;44;7", kModernArt, {'X', 0xC1, {}, {}}},
        {"38;2;1;2;3;48;5;200;7", kModernArt, {'X', 0x05, ExactColour::of_index(200), rgb(1, 2, 3)}},
        {"7;0", kModernArt, {'X', 0x07, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ESC[" + c.params + "m");
        Driven d(25, kColumns, c.rules);
        d.feed(esc("[" + c.params + "m") + "X");
        EXPECT_EQ(d.cell(1, 1), c.cell);
    }
}

TEST(AnsiDriver, UnsupportedSequencesLeaveNoTrace) {
    // Some of these are near misses of supported forms: 1;255;0t is one channel short,
    // 2;255;255;255t begins with neither 0 nor 1, and ?1;255;255;255t has a marker. With (B and #8
    // the byte after the intermediate one has to be consumed too, or it would be drawn.
    const std::string cases[] = {
        esc("[6n"), // no reply: file bytes never become keys
        esc("[?25l"),
        esc("[?1000h"),
        esc("[>c"),
        esc("[<0;1;2M"),
        esc("[1 q"),
        esc("[!p"),
        esc("[2$p"),
        esc("[8;25;80t"),
        esc("[1;255;0t"),
        esc("[2;255;255;255t"),
        esc("[?1;255;255;255t"),
        esc("[=3h"),
        esc("[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24x"),
        esc("[5?3m"),
        esc("(B"),
        esc("7"),
        esc("c"),
        esc("M"),
        esc("#8"),
    };
    for (const auto& seq : cases) {
        // Leaves out the ESC, so that a failure message does not send the sequence to the terminal
        // that shows it.
        SCOPED_TRACE(seq.substr(1));
        // An X at column 1 in 0x07 with the cursor at {2, 1} rules out drawn bytes, a changed
        // colour and a moved cursor together.
        expect_case({"", seq + "X", {{1, 1, "X"}}, {2, 1}});
    }
}

// The 24-bit sequences of some editors: ESC[1;r;g;bt foreground, ESC[0;r;g;bt background.
TEST(AnsiDriver, EditorTrueColourSequences) {
    struct Case {
        std::string input;
        std::uint8_t attr;
    };
    // The colour is matched to the nearest VGA one: 170,0,170 gives 5 and 85,85,85 gives 8,
    // together 0x85. The last case sets bold first and still expects 0x01, since bold does not
    // brighten a colour given by its channels.
    const Case cases[] = {
        {esc("[1;255;255;85t"), 0x0E},           {esc("[0;0;0;170t"), 0x17},
        {esc("[0;255;255;255t"), 0xF7},          {esc("[1;170;0;170t") + esc("[0;85;85;85t"), 0x85},
        {esc("[1m") + esc("[1;0;0;170t"), 0x01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.substr(1));
        Driven d;
        d.feed(c.input + "X");
        EXPECT_EQ(d.cell(1, 1).attr, c.attr);
    }
}

TEST(AnsiDriver, IceColoursModeSwitchesTheCanvassBlink) {
    struct Case {
        std::string input;
        bool ice_colours;
    };
    // The mode needs the question mark: 33 with = or with no marker does nothing. It may stand in
    // a list, as in ?7;33, and mode 3 must not be taken for it.
    const Case cases[] = {
        {esc("[?33h"), true},   {esc("[?33h") + esc("[?33l"), false},
        {esc("[?7;33h"), true}, {esc("[=33h"), false},
        {esc("[33h"), false},   {esc("[?3h"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.substr(1));
        Driven d;
        d.feed(c.input + "X");
        EXPECT_EQ(d.canvas.ice_colours, c.ice_colours);
        // The mode is a property of the canvas, not of the cells: a glyph drawn after it is stored
        // exactly as without it.
        EXPECT_EQ(d.cell(1, 1), (ArtCell{'X', 0x07, {}, {}}));
    }
}

TEST(AnsiDriver, EveryRowScrolledOffTheTopGoesToTheCanvassSink) {
    Driven d;
    std::string lines;
    for (int i = 1; i <= 27; ++i)
        lines += "row " + std::to_string(i) + "\r\n";
    d.feed(lines);
    EXPECT_EQ(d.sink.rows, (std::vector<std::string>{"row 1", "row 2", "row 3"}));
    // A clear hands over nothing; one write that wraps over several rows hands over each.
    d.feed(esc("[2J") + repeat('w', 80 * 27) + "\a");
    EXPECT_EQ(d.sink.rows.size(), 6u);
    EXPECT_EQ(d.sink.rows[3], repeat('w', 80));
    EXPECT_EQ(d.sink.rows[5], repeat('w', 80));
    EXPECT_EQ(d.sink.bells, 1);
    EXPECT_EQ(d.cell(1, 24).ch, U'w');
    EXPECT_EQ(d.cell(1, 25).ch, U' ');
}

// 256-colour and 24-bit colours stay exact on the cell, their nearest VGA
// colour in its attribute; renditions that set a layer outright drop them.
TEST(AnsiDriver, ExactColoursBesideTheirStandIns) {
    const ExactColour none{};
    const auto rgb = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) { return ExactColour::of_rgb({r, g, b}); };
    struct Case {
        std::string input;
        ExactColour fg, bg;
        std::uint8_t attr;
        bool blinks;
    };
    // The last field differs from bit 7 of the attribute wherever an exact colour is present: 5
    // with an exact red foreground keeps 0x84 but does not blink. After 49 drops an exact
    // background the blink is seen again, so it was hidden and not lost. Under these default rules
    // 7 sets both layers outright and drops both exact colours.
    const Case cases[] = {
        {esc("[38;2;10;20;30m"), rgb(10, 20, 30), none, 0x00, false},
        {esc("[38:2:10:20:30m"), rgb(10, 20, 30), none, 0x00, false},
        {esc("[38:2::10:20:30m"), rgb(10, 20, 30), none, 0x00, false},
        {esc("[48;2;255;255;255m"), none, rgb(255, 255, 255), 0xF7, false},
        {esc("[48:2:0:0:80m"), none, rgb(0, 0, 80), 0x07, false},
        {esc("[38;5;200m"), ExactColour::of_index(200), none, 0x05, false},
        {esc("[48:5:200m"), none, ExactColour::of_index(200), 0x57, false},
        {esc("[38;5;1m"), ExactColour::of_index(1), none, 0x04, false},
        {esc("[1;10;20;30t"), rgb(10, 20, 30), none, 0x00, false},
        {esc("[0;255;255;255t"), none, rgb(255, 255, 255), 0xF7, false},
        // Never blinking: bit 7 of an exact background is its bright stand-in, and
        // blink set before or after an exact colour does not show.
        {esc("[5;48;2;0;0;170m"), none, rgb(0, 0, 170), 0x17, false},
        {esc("[48;2;0;0;170;5m"), none, rgb(0, 0, 170), 0x17, false},
        {esc("[5;38;2;255;0;0m"), rgb(255, 0, 0), none, 0x84, false},
        {esc("[5;48;2;0;0;170;49m"), none, none, 0x87, true}, // the blink comes back
        {esc("[38;2;1;2;3;31m"), none, none, 0x04, false},
        {esc("[48;2;1;2;3;44m"), none, none, 0x17, false},
        {esc("[38;2;1;2;3;48;2;4;5;6;7m"), none, none, 0x70, false},
        {esc("[38;2;1;2;3;48;2;4;5;6;0m"), none, none, 0x07, false},
        {esc("[38;2;1;2;3;1m"), rgb(1, 2, 3), none, 0x00, false}, // bold changes neither the colour nor its stand-in
        {esc("[5;101m"), none, ExactColour::of_index(9), 0xC7, false},
        {esc("[96m"), ExactColour::of_index(14), none, 0x0B, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.substr(1));
        Driven d;
        d.feed(c.input + "X");
        const ArtCell& cell = d.cell(1, 1);
        EXPECT_EQ(cell.fg, c.fg);
        EXPECT_EQ(cell.bg, c.bg);
        EXPECT_EQ(cell.attr, c.attr);
        // The same cell is judged twice: with false as the second argument blink depends on the
        // cell, with true it must never blink.
        EXPECT_EQ(look_of(cell, false).blink, c.blinks);
        EXPECT_FALSE(look_of(cell, true).blink);
    }
    // Erasing and scrolling in an exact background fill with it.
    Driven d;
    // The LF on row 25 brings in a new row, so the two checks below see separate fills: row 1 from
    // the clear, row 25 from the scroll. Column 80 shows that a fill reaches the end of the row.
    d.feed(esc("[48;2;1;2;3m") + esc("[2J") + esc("[25;1H") + "\n");
    EXPECT_EQ(d.cell(80, 1).bg, rgb(1, 2, 3));
    EXPECT_EQ(d.cell(80, 25).bg, rgb(1, 2, 3));
}

// A canvas as wide as the art's record says: lines wrap at its width, and the
// cursor, tabs and erasing reach its last column.
TEST(AnsiDriver, WrapsAtTheCanvassWidth) {
    for (const int width : {40, 100, 132}) {
        SCOPED_TRACE(width);
        Driven d(25, width);
        // Three glyphs more than the width fill columns 1 to 3 of the second row, which leaves the
        // cursor in column 4.
        d.feed(repeat('x', width + 3));
        EXPECT_EQ(d.cell(width, 1).ch, U'x');
        EXPECT_EQ(d.cell(3, 2).ch, U'x');
        EXPECT_EQ(d.cell(4, 2).ch, U' ');
        EXPECT_EQ(d.canvas.cursor, (ArtPos{4, 2}));
        // Column 999 is clamped to the width, whatever it is. Forty tabs of eight columns would
        // cover 320, more than the widest canvas here, so they must stop in the last column.
        d.feed(esc("[3;999H") + "E" + esc("[4;1H") + repeat('\t', 40) + "T");
        EXPECT_EQ(d.cell(width, 3).ch, U'E');
        EXPECT_EQ(d.cell(width, 4).ch, U'T');
        d.feed(esc("[44m") + esc("[1;1H") + esc("[K"));
        EXPECT_EQ(d.cell(width, 1), (ArtCell{' ', 0x17, {}, {}}));
        // Both E and T wrap, but the cursor gets no further than row 5, so nothing may have
        // scrolled off.
        EXPECT_TRUE(d.sink.rows.empty());
    }
}

TEST(AnsiDriver, BrokenSequences) {
    // What ends a sequence decides what becomes of it. In the CR case the unfinished 31 is
    // dropped, the CR still acts, and X replaces A in the default colour, giving XB. Directly
    // after ESC, though, the next byte is swallowed whatever it is, so that CR does not act and C
    // follows AB.
    const DriverCase cases[] = {
        {"a second ESC starts afresh", esc("") + esc("[31mX"), {{1, 1, "X", 0x04}}, {2, 1}, 0x04},
        {"ESC and the byte after it are consumed", esc("AXY"), {{1, 1, "XY"}}, {3, 1}},
        {"ESC before CR swallows the CR", "AB" + esc("\rC"), {{1, 1, "ABC"}}, {4, 1}},
        {"a control byte ends a sequence and acts", "AB" + esc("[31\rX"), {{1, 1, "XB"}}, {2, 1}},
        {"a CP437 byte ends a sequence and is drawn", esc("[1;\xdb"), {{1, 1, "\xdb"}}, {2, 1}},
        {"ESC inside a sequence starts a new one", esc("[12") + esc("[32mX"), {{1, 1, "X", 0x02}}, {2, 1}, 0x02},
        {"an unfinished sequence at the end", "AB" + esc("[1;3"), {{1, 1, "AB"}}, {3, 1}},
    };
    for (const auto& c : cases)
        expect_case(c);
}

// A sequence met again does what its renditions do in the layout then in
// force, to the colours then set: DOS art that turns modern midway takes 7 as
// reverse video from there on, and 0 drops an exact colour set since.
TEST(AnsiDriver, ASequenceMetAgainActsAsInTheLayoutThenInForce) {
    Driven d(25, kColumns, kArtByContent);
    // The same byte strings are fed more than once on purpose, with the state changed in between,
    // so an effect remembered from the first time would show as a wrong cell.
    const std::string reverse = esc("[0;1;7m"), bright = esc("[0;1m"), red = esc("[38;5;196m");
    d.feed(reverse + "A" + red + reverse + "B" + bright + "C" + red + "D" + bright + "E....");
    // Still the DOS layout, so 7 gives black on light grey with bold kept, 0x78. The 256-colour
    // sequence then turns the layout modern, and the same bytes swap bold white into the
    // background for B: 0xF0 with index 15.
    EXPECT_EQ(d.cell(1, 1), (ArtCell{'A', 0x78, {}, {}}));
    EXPECT_EQ(d.cell(2, 1), (ArtCell{'B', 0xF0, {}, ExactColour::of_index(15)}));
    EXPECT_EQ(d.cell(3, 1), (ArtCell{'C', 0x0F, {}, {}}));
    EXPECT_EQ(d.cell(4, 1).fg, ExactColour::of_index(196));
    EXPECT_EQ(d.cell(5, 1), (ArtCell{'E', 0x0F, {}, {}}));
}

TEST(AnsiDriver, StateLastsAcrossFeeds) {
    Driven d;
    // The cuts fall after ESC, after the bracket, between the two digits of 31 and before the
    // final letter of a mode, so each part of a sequence has to survive the end of a feed.
    for (std::string_view piece : {"\x1b", "[", "3", "1", "mX", "\x1b[?7", "l"})
        d.feed(piece);
    // Both sequences had to arrive whole for this to hold: with wrapping off Z replaces Y in
    // column 80, and both X and Z are red.
    d.feed(esc("[1;80H") + "YZ");
    EXPECT_EQ(d.cell(1, 1), (ArtCell{'X', 0x04, {}, {}}));
    EXPECT_EQ(d.cell(80, 1), (ArtCell{'Z', 0x04, {}, {}}));
    EXPECT_EQ(d.canvas.cursor, (ArtPos{80, 1}));
}

TEST(AnsiDriver, BellRingsTheSink) {
    Driven d;
    d.feed("A\a\aB");
    EXPECT_EQ(d.sink.bells, 2);
    EXPECT_EQ(row_text(d.machine(), 1, 1, 3), "AB ");
}

TEST(AnsiDriver, ACursorBelowAShorterScreenIsBroughtBack) {
    Driven d(50);
    // Both the cursor and the saved position are now on row 40, which is gone once the screen has
    // 25 rows.
    d.feed(esc("[40;1H") + esc("[s"));
    d.canvas.set_rows(25);
    // The cursor is brought back when the glyph is written, so X lands on row 25 in its old column
    // 1.
    d.feed("X");
    EXPECT_EQ(d.cell(1, 25).ch, U'X');
    // The saved row 40 is clamped when it is restored, rather than refused as H refuses a row off
    // the screen.
    d.feed(esc("[u"));
    EXPECT_EQ(d.canvas.cursor, (ArtPos{1, 25}));
}

// A small picture in the usual art form: colours, a saved cursor, forward runs.
TEST(AnsiDriver, DrawsAPicture) {
    Driven d;
    // On the second row the position is saved in column 2, the cursor jumps two columns to draw
    // the right border in column 4, and the restore brings it back to write OK between the
    // borders.
    d.feed(esc("[2J") + esc("[1;33;44m") + "\xc9\xcd\xcd\xbb" + esc("[0m") + "\r\n" + //
           esc("[1;33;44m\xba") + esc("[s") + esc("[2C\xba") + esc("[u") + esc("[5;31mOK") + esc("[0m") + "\r\n" +
           esc("[1;33;44m\xc8\xcd\xcd\xbc") + esc("[0m") + "\r\n");
    EXPECT_EQ(screen_text(d.machine(), 1, 4), "╔══╗" + repeat(' ', 76) + "\n" +     //
                                                  "║OK║" + repeat(' ', 76) + "\n" + //
                                                  "╚══╝" + repeat(' ', 76) + "\n" + //
                                                  repeat(' ', 80) + "\n");
    EXPECT_EQ(screen_attrs(d.machine(), 1, 3).substr(0, 8), "1E1E1E1E");
    // The borders are yellow on blue, 0x1E. OK adds blink and changes the foreground to red while
    // bold and blue stay: 0x80 + 0x10 + 0x0C = 0x9C. Eight characters cover the four cells of the
    // picture.
    EXPECT_EQ(screen_attrs(d.machine(), 2, 2).substr(0, 8), "1E9C9C1E");
    EXPECT_EQ(d.canvas.cursor, (ArtPos{1, 4}));
}

// The row's characters from column 1, as UTF-8.
std::string row_utf8(const Driven& d, int row, int cols) {
    std::string s;
    for (int col = 1; col <= cols; ++col)
        append_utf8(s, d.cell(col, row).ch);
    return s;
}

TEST(AnsiDriver, BytesBecomeCharactersOfTheChosenSet) {
    const struct {
        std::string_view what;
        Charset set;
        std::string input;
        std::string row1;
    } cases[] = {
        {"CP437", Charset::cp437, "\xaf\xdb\x01", "\u00bb\u2588\u263a"},
        {"the Amiga's Latin-1", Charset::latin1, "\xaf\xe9\x01", "\u00af\u00e9 "},
        {"a DOS code page", Charset::cp866, "\x80\xdb", "\u0410\u2588"},
        {"UTF-8", Charset::utf8, "\xe2\x96\x84\xc2\xaf!", "\u2584\u00af!"},
        {"UTF-8 cut short by a control", Charset::utf8, "\xe2\x96\r\xe2\x96\x88", "\ufffd\u2588"},
        {"UTF-8 cut short by a sequence", Charset::utf8, "\xe2\x1b[1mx", "\ufffdx"},
        {"UTF-8's single bytes are CP437's", Charset::utf8, "\x01\x7f", "\u263a\u2302"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each input goes in whole and then byte by byte: a character cut between two feeds has to
        // come out the same, so the bytes already seen must be kept.
        for (const std::size_t piece : {c.input.size(), std::size_t{1}}) {
            Driven d;
            d.driver.set_charset(c.set);
            for (std::size_t at = 0; at < c.input.size(); at += piece)
                d.feed(std::string_view(c.input).substr(at, piece));
            const std::string row = row_utf8(d, 1, 3);
            // Lengths are counted in UTF-8 bytes, not in cells: three cells are read, and just the
            // part the case describes is compared.
            EXPECT_EQ(row.substr(0, c.row1.size()), c.row1) << "pieces of " << piece;
        }
    }
}

TEST(AnsiDriver, ControlsStayControlsInUtf8AndACharacterTakesOneCell) {
    Driven d(25, 4);
    d.driver.set_charset(Charset::utf8);
    // Each block is three bytes but one cell, so four fill the row and the fifth wraps to row 2.
    // CR LF leads to row 3, where the tab stops in column 4, the last one, since the next stop at
    // 9 is beyond the canvas.
    d.feed("\xe2\x96\x84\xe2\x96\x84\xe2\x96\x84\xe2\x96\x84\xe2\x96\x88\r\n\ta\x07");
    EXPECT_EQ(row_utf8(d, 1, 4), "\u2584\u2584\u2584\u2584");
    EXPECT_EQ(row_utf8(d, 2, 4), "\u2588   ") << "the fifth wraps, as a byte would";
    EXPECT_EQ(row_utf8(d, 3, 4), "   a") << "CR, LF and TAB act";
    EXPECT_EQ(d.sink.bells, 1);
}

} // namespace
