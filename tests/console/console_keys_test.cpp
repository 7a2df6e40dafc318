// BIOS key reads with the pending scan code, line input with its editing
// keys and recall, Ctrl-Break, upper-casing, the speaker and delays.
#include "console_fixture.h"

#include <functional>
#include <regex>
#include <vector>

namespace vok::testing {
namespace {

using KeysTest = ConsoleTest;

// The first read of an extended key returns 0 and keeps the scan code for the read after it. That
// second half comes from the console and not the queue, so keys_left stays at 2 while 72 is
// returned.
TEST_F(KeysTest, ExtendedKeyLeavesItsScanCodeForTheNextRead) {
    platform.press_extended(72);
    platform.press_extended(59);
    platform.type("a");
    EXPECT_EQ(con.read_key(), 0);
    // Output and a delay come between the two halves on purpose: neither may drop the pending scan
    // code or take another key.
    con.write_text("meanwhile");
    con.delay_ms(500);
    EXPECT_EQ(platform.keys_left(), 2u);
    EXPECT_EQ(con.read_key(), 72); // at once, without taking a key
    EXPECT_EQ(platform.keys_left(), 2u);
    EXPECT_EQ(con.read_key(), 0);
    EXPECT_EQ(con.read_key(), 59);
    EXPECT_EQ(con.read_key(), 'a');
}

// The first argument of press_at is the virtual time at which the key arrives, so the test decides
// what counts as typed at the moment of each call.
TEST_F(KeysTest, TakingATypedKeyLeavesTheOthersInTheirOrder) {
    platform.press_at(10, {'a', 0});
    platform.press_at(20, {0, 72});
    platform.press_at(30, {27, 0});
    platform.press_at(40, {'b', 0});
    EXPECT_FALSE(con.take_typed(27)); // nothing typed yet, and the clock did not move
    EXPECT_EQ(platform.clock_ms, 0u);
    // At 35 ms the first three keys have arrived and 'b' has not. Esc is taken from behind 'a' and
    // the extended key, which must keep their order, and a second take finds no other Esc.
    con.delay_ms(35);
    EXPECT_TRUE(con.take_typed(27));
    EXPECT_FALSE(con.take_typed(27));
    EXPECT_EQ(con.read_key(), 'a');
    EXPECT_EQ(con.read_key(), 0);
    EXPECT_EQ(con.read_key(), 72);
    EXPECT_EQ(con.read_key(), 'b'); // typed later: the read waits for it
    EXPECT_EQ(platform.clock_ms, 40u);
}

// A row with its typed keys, the limit passed to read_line, the text returned and the start of the
// screen row. The limit cuts only the result, so echo can be longer than result.
struct LineCase {
    const char* name;
    std::vector<BiosKey> keys;
    std::size_t max;
    const char* result;
    const char* echo; // row 1 afterwards
};

// Turns each character into a key with scan code 0. The cast to an unsigned byte keeps characters
// above 127 from being negative values in the braces.
std::vector<BiosKey> keys(std::string_view typed) {
    std::vector<BiosKey> out;
    for (char c : typed)
        out.push_back({static_cast<std::uint8_t>(c), 0});
    return out;
}

// The left operand is taken by value and extended, so a chain of + builds up one sequence in
// typing order and leaves the named constants unchanged.
std::vector<BiosKey> operator+(std::vector<BiosKey> a, const std::vector<BiosKey>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first byte 0 marks an extended key and the second is its scan code, the same pair that
// read_key hands out in two reads.
const std::vector<BiosKey> kUp = {{0, 72}}, kLeft = {{0, 75}}, kF1 = {{0, 59}}, kDel = {{0, 83}};

TEST(ReadLine, EditingKeys) {
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x13d"
    // would be read as one escape and not as Ctrl-S and then 'd'.
    const LineCase cases[] = {
        {"longer than max: cut, echo complete", keys("abcdefghijklmnopqrst\r"), 12, "abcdefghijkl",
         "abcdefghijklmnopqrst"},
        {"cursor and function keys do nothing", keys("ab") + kUp + keys("c") + kLeft + kF1 + kDel + keys("\r"), 20,
         "abc", "abc"},
        {"other control codes are ignored", keys("a\x1a\x09\x02\x05z\r"), 20, "az", "az"},
        {"backspace and Ctrl-S rub out",
         keys("abc\b\x13"
              "d\r"),
         20, "ad", "ad "},
        {"backspace on an empty line", keys("\b\bx\r"), 20, "x", "x"},
        {"Esc empties without ending",
         keys("abc\x1b"
              "de\r"),
         20, "de", "de "},
        {"Ctrl-A empties too", keys("abc\x01xy\r"), 20, "xy", "xy "},
        {"bytes above 127 are printable", keys("\x82\xfe\x7f\r"), 20, "\x82\xfe\x7f", "é■⌂"},
        {"max 0 gives the empty text", keys("abc\r"), 0, "", "abc"},
    };
    // Each case gets its own machine, since a console keeps the previous line for recall and its
    // cursor would already be further down.
    for (const auto& c : cases) {
        MemoryPlatform p;
        Console con(p);
        for (const auto& k : c.keys)
            p.press(k);
        EXPECT_EQ(con.read_line(c.max), std::string_view(c.result)) << c.name;
        const std::string echo = c.echo;
        // Only the first echo.size() bytes are compared. The trailing blank in an echo such as "ad
        // " therefore matters: it proves that a rubbed-out character is gone from the screen.
        EXPECT_EQ(row_text(con.machine(), 1).substr(0, echo.size()), echo) << c.name;
        EXPECT_EQ(con.machine().cursor, (ScreenPos{1, 2})) << c.name;
        // An empty queue shows that characters beyond the limit were taken too and are not left
        // for the next read.
        EXPECT_EQ(p.keys_left(), 0u) << c.name;
    }
}

// Ctrl-D brings back one character of the previous line and Ctrl-F the rest, both from the current
// position. After "hello", typing "HE" and Ctrl-D gives the third character, 'l'. After "HEl",
// typing 'a' and Ctrl-F gives "aEl". Each finished line, recalled characters included, becomes the
// next template.
TEST_F(KeysTest, RecallOfThePreviousLine) {
    platform.type("hello\r");
    EXPECT_EQ(con.read_line(3), "hel"); // the template is the whole line typed
    platform.type("HE\x04\r");
    EXPECT_EQ(con.read_line(80), "HEl");
    platform.type("\x06\r");
    EXPECT_EQ(con.read_line(80), "HEl");
    platform.type("a\x06\r");
    EXPECT_EQ(con.read_line(80), "aEl");
    platform.type("abcdef\x04\x06\r"); // previous line shorter: nothing comes back
    EXPECT_EQ(con.read_line(80), "abcdef");
    EXPECT_EQ(row_text(machine(), 4, 1, 4), "aEl ");
}

// With no previous line both recall keys find an empty template, so they add nothing and the read
// goes on to the 'x'.
TEST(ReadLine, RecallBeforeAnyLineBringsNothing) {
    MemoryPlatform p;
    Console con(p);
    p.type("\x04\x06x\r");
    EXPECT_EQ(con.read_line(80), "x");
}

// Unlike the limit passed to read_line, the cap of 126 also stops the echo: 80 characters fill row
// 1 and the other 46 are on row 2. The last 4 of the 130 are neither stored nor shown.
TEST_F(KeysTest, LineHoldsAtMost126Characters) {
    platform.type(std::string(130, 'x') + "\r");
    EXPECT_EQ(con.read_line(255), std::string(126, 'x'));
    EXPECT_EQ(row_text(machine(), 1), std::string(80, 'x'));
    EXPECT_EQ(row_text(machine(), 2), std::string(46, 'x') + std::string(34, ' '));
    EXPECT_EQ(cursor(), (ScreenPos{1, 3}));
    platform.type("\x06"
                  "y\r"); // recall stops at the kept 126 too
    EXPECT_EQ(con.read_line(255), std::string(126, 'x'));
}

// The brackets in columns 9 and 20 stand just outside the window of columns 10 to 19, so they show
// that its scrolling moves nothing beside it.
TEST_F(KeysTest, OneRowWindowBlanksWhenTypedFull) {
    con.goto_xy(9, 5);
    con.write_text("[");
    con.goto_xy(20, 5);
    con.write_text("]");
    con.set_window(10, 5, 19, 5);
    // The tenth character wraps at once, which scrolls the only row away. K and L then land in
    // columns 10 and 11. With no Enter queued, the read runs out of keys and throws, which leaves
    // the half-typed row to be looked at.
    platform.type("abcdefghijKL"); // the tenth character lands in the last column
    EXPECT_THROW(con.read_line(20), KeysExhausted);
    EXPECT_EQ(row_text(machine(), 5, 9, 20), "[KL        ]");
    EXPECT_EQ(cursor(), (ScreenPos{12, 5}));

    platform.type("abc\r"); // Enter blanks the row as well
    EXPECT_EQ(con.read_line(20), "abc");
    EXPECT_EQ(row_text(machine(), 5, 9, 20), "[          ]");
    EXPECT_EQ(cursor(), (ScreenPos{10, 5}));
}

// The ^C is written at the cursor in the current attribute, and the cursor then goes to the start
// of the next row. The keys queued behind the break are thrown away, hence 0 left.
TEST_F(KeysTest, CtrlBreakAtAKeyReadEndsWith255) {
    con.set_text_attr(0x1F);
    con.goto_xy(5, 3);
    platform.press_break();
    platform.type("left over");
    EXPECT_EQ(exit_code_of([&] { con.read_key(); }), 255);
    EXPECT_EQ(row_text(machine(), 3, 1, 8), "    ^C  ");
    EXPECT_EQ(row_attrs(machine(), 3, 5, 6), "1F1F");
    EXPECT_EQ(cursor(), (ScreenPos{1, 4}));
    EXPECT_EQ(platform.keys_left(), 0u);
}

// The break takes its place in the queue: "ab" is read and echoed before it, while "cd" and Enter
// are never reached.
TEST_F(KeysTest, CtrlBreakInsideReadLine) {
    platform.type("ab");
    platform.press_break();
    platform.type("cd\r");
    EXPECT_EQ(exit_code_of([&] { con.read_line(80); }), 255);
    EXPECT_EQ(row_text(machine(), 1, 1, 5), "ab^C ");
    EXPECT_EQ(cursor(), (ScreenPos{1, 2}));
}

// The ends that are not the program's own leave the cursor where the shell's
// prompt must not go; the program's own end leaves it where the program put it.
TEST_F(KeysTest, OnlyCtrlBreakAndRunTimeErrorsSendThePromptBelow) {
    const std::uint8_t byte = 'x';
    // The cases share the fixture's console, as each run ends in an exception and the next starts
    // from whatever state that left.
    const struct {
        const char* end;
        std::function<void()> run;
        bool below;
    } cases[] = {
        {"end_program", [&] { con.end_program(3); }, false},
        {"Ctrl-Break at a key read", [&] { platform.press_break(), con.read_key(); }, true},
        {"Ctrl-Break while writing",
         [&] {
             // break_now raises the break without queuing a key, so it is the write that notices
             // it and not a key read.
             platform.break_now(), con.write_stdout({&byte, 1});
         },
         true},
        {"run-time error", [&] { con.run_time_error(5); }, true},
    };
    for (const auto& c : cases) {
        try {
            c.run();
            // Reached only if the call came back; without it a case that ends nothing would pass
            // unnoticed.
            ADD_FAILURE() << c.end << " returned";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.prompt_below, c.below) << c.end;
        }
    }
}

TEST(UpCase, OnlyAsciiLettersChange) {
    // The backquote and the brace are the neighbours of 'a' and 'z' in ASCII, so they catch a
    // range that is one too wide. The bytes above 127 must come back as they are.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'m', 'M'}, {'A', 'A'},   {'`', '`'},   {'{', '{'},
        {'1', '1'}, {0, 0},     {72, 72},   {0x82, 0x82}, {0xA4, 0xA4}, {0xFF, 0xFF},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Console::up_case(in), out) << int(in);
}

// The divisor is 1193181 divided by the frequency, rounded down: 220 gives 5423 and 19 gives
// 62799. For 18 it would be 66287, more than 16 bits hold, so that call is ignored like 0 and the
// running tone goes on. A divisor of 0 in the log marks the sound being switched off.
TEST_F(KeysTest, SoundProgramsTheTimerDivisor) {
    con.sound(220);
    con.delay_ms(100);
    con.sound(18); // ignored
    con.sound(0);  // ignored
    con.sound(19);
    con.delay_ms(0);
    con.sound(65535);
    con.delay_ms(250);
    con.no_sound();
    const std::vector<ToneEvent> expected = {{0, 5423}, {100, 62799}, {100, 18}, {350, 0}};
    EXPECT_EQ(platform.tones, expected);
    EXPECT_EQ(platform.clock_ms, 350u);
}

// The code is padded to three digits in the message, while the exit code is the plain number. The
// address is matched only by its form, four hex digits on each side.
TEST_F(KeysTest, RunTimeErrorLineAndExitCode) {
    const std::regex line("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
    EXPECT_EQ(exit_code_of([&] { con.run_time_error(2); }), 2);
    EXPECT_TRUE(std::regex_match(platform.stdout_bytes, line)) << platform.stdout_bytes;
    // Cleared so that the second message starts at position 0, where the 18 characters are
    // compared.
    platform.stdout_bytes.clear();
    EXPECT_EQ(exit_code_of([&] { con.run_time_error(105); }), 105);
    EXPECT_EQ(platform.stdout_bytes.substr(0, 18), "Runtime error 105 ");
    EXPECT_EQ(row_text(machine(), 1, 1, 10), std::string(10, ' ')); // not through the window
}

// The whole text is written before the break is acted on, so "de" is on the screen in front of the
// ^C.
TEST_F(KeysTest, CtrlBreakIsActedOnAfterAConsoleWrite) {
    con.write_text("abc");
    platform.break_now();
    con.delay_ms(10); // a delay does not look at the flag
    EXPECT_EQ(exit_code_of([&] { con.write_text("de"); }), 255);
    EXPECT_EQ(row_text(machine(), 1, 1, 8), "abcde^C ");
}

// The bytes reach standard output before the program ends with 255. In contrast to a console
// write, no ^C is shown.
TEST_F(KeysTest, CtrlBreakWhileWritingStandardOutputEndsWithoutText) {
    const std::string bytes = "data";
    platform.break_now();
    EXPECT_EQ(exit_code_of([&] {
                  con.write_stdout({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
              }),
              255);
    EXPECT_EQ(platform.stdout_bytes, "data");
    EXPECT_EQ(row_text(machine(), 1, 1, 3), "   ");
}

} // namespace
} // namespace vok::testing
