// Terminal byte sequences to BIOS keys and terminal replies, with time passed
// in explicitly: split sequences, the lone Esc and its wait, late and broken
// replies are all decided without sleeping.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace vok;

namespace {

// A key is a pair: the character first, then the scan code. A key that gives a character has 0 as
// its scan code here, Esc included: ch(27).
InputEvent ch(std::uint8_t c) { return InputEvent::of_key({c, 0}); }
// An extended key has character 0 and is told by its code alone, so ext(72), cursor up, cannot be
// mistaken for ch(72), the letter H.
InputEvent ext(std::uint8_t scan) { return InputEvent::of_key({0, scan}); }
const InputEvent kBreak = InputEvent::ctrl_break();

using Kind = TerminalReply::Kind;
// Row and column count from 1, as in the report: cursor(12, 40) stands for "\x1b[12;40R".
InputEvent cursor(int row, int col) {
    return InputEvent::of_reply({.kind = Kind::cursor_position, .row = row, .col = col});
}
// The sixel flag stays at its default here. Primary and secondary answers both compare equal to
// this event, unless a primary one lists attribute 4.
const InputEvent kAttributes = InputEvent::of_reply({.kind = Kind::device_attributes});
// The event does not tell private modes from others: "\x1b[?2026;2$y" is mode(2026, 2) and
// "\x1b[4;2$y", without the question mark, is mode(4, 2).
InputEvent mode(int number, int state) {
    return InputEvent::of_reply({.kind = Kind::mode_report, .mode = number, .mode_state = state});
}
// Channels are expected at 16 bits whatever the answer's digit count, as value * 0xFFFF / (largest
// value of that many digits), rounded down. One digit 8 gives 8 * 65535 / 15 = 0x8888; three
// digits 800 give 2048 * 65535 / 4095 = 0x8007, where repeating the digits would give 0x8008.
InputEvent colour(int index, std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    return InputEvent::of_reply({.kind = Kind::palette_colour, .colour_index = index, .red = r, .green = g, .blue = b});
}

// The span only borrows the characters, so the string must outlive its use. The cast makes a byte
// such as 0xE9 arrive as 233 even where char is signed.
std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Feeds the bytes at once, then lets every wait run out.
std::vector<InputEvent> decode(std::string_view input) {
    // A decoder of its own for each input, so that a half-read sequence or an expected reply
    // cannot leak from one case into the next.
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.feed(bytes(input), 1000, out);
    // One call is enough for both waits: the reply wait is the longer one. The tests below need it
    // above 600 ms, and the wait after a lone Esc at 200 ms or less.
    d.timeout(1000 + KeyDecoder::kReplyTimeoutMs, out);
    return out;
}

// Shared by the table below and by the rendition and graphics tests. Despite its name, `keys`
// lists every event expected, in order, breaks and replies included.
struct Case {
    const char* name;
    std::string input;
    std::vector<InputEvent> keys;
};

} // namespace

TEST(KeyDecoder, SequencesToBiosKeys) {
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // "\x03b" would be one character, not Ctrl-C and a b. In the modifier rows the number after
    // the semicolon is 1 plus shift 1, alt 2, ctrl 4, so "1;5D" is ctrl-left, ext(115). In the
    // broken UTF-8 row, 0xC3 before z is Ã, which CP437 lacks, so only z comes out, while 0xE2 is
    // â and gives 0x83.
    const std::vector<Case> cases = {
        {"printable", "aZ5 ~", {ch('a'), ch('Z'), ch('5'), ch(' '), ch('~')}},
        {"enter, tab, backspaces", "\r\t\x7f\x08", {ch(13), ch(9), ch(8), ch(8)}},
        {"a bare line feed is enter", "a\nb", {ch('a'), ch(13), ch('b')}},
        {"ctrl letters; ctrl-z is a key", "\x01\x04\x06\x13\x1a", {ch(1), ch(4), ch(6), ch(19), ch(26)}},
        {"ctrl-c is a break",
         "a\x03"
         "b",
         {ch('a'), kBreak, ch('b')}},
        {"utf-8 to cp437", "\xc3\xa9\xc3\x84\xe2\x96\x91\xc3\x9f", {ch(0x82), ch(0x8E), ch(0xB0), ch(0xE1)}},
        {"unmappable and control-range glyphs dropped", "\xe2\x82\xac\xe2\x98\xbax\xf0\x9f\x98\x80", {ch('x')}},
        {"bytes that are no utf-8 are latin-1",
         "\xe9t\xe9\xfc\xc4\xff",
         {ch(0x82), ch('t'), ch(0x82), ch(0x81), ch(0x8E), ch(0x98)}},
        {"a broken utf-8 character is latin-1; c1 controls and glyphs cp437 lacks dropped",
         "\xc3z\xe2\x96y\x80\xa0\xc0",
         {ch('z'), ch(0x83), ch('y'), ch(0xFF)}},
        {"overlong forms and surrogates are latin-1", "\xe0\x80\xed\xa0", {ch(0x85), ch(0xA1), ch(0xFF)}},
        {"csi cursor keys",
         "\x1b[A\x1b[B\x1b[D\x1b[C\x1b[H\x1b[F",
         {ext(72), ext(80), ext(75), ext(77), ext(71), ext(79)}},
        {"ss3 cursor keys",
         "\x1bOA\x1bOB\x1bOD\x1bOC\x1bOH\x1bOF",
         {ext(72), ext(80), ext(75), ext(77), ext(71), ext(79)}},
        {"tilde keys",
         "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
         {ext(71), ext(82), ext(83), ext(79), ext(73), ext(81), ext(71), ext(79)}},
        {"xterm f1-f4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
        {"f5-f12",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
         {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68), ext(133), ext(134)}},
        {"linux console f1-f5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
        {"rxvt f1-f4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {ext(59), ext(60), ext(61), ext(62)}},
        {"xterm modifiers",
         "\x1b[1;5D\x1b[1;5C\x1b[1;3A\x1b[1;2B\x1b[5;5~\x1b[1;2P\x1b[15;5~\x1b[24;3~",
         {ext(115), ext(116), ext(152), ext(80), ext(132), ext(84), ext(98), ext(140)}},
        {"rxvt modifiers", "\x1bOd\x1b[c\x1b[5^\x1b[3$\x1b[11^", {ext(115), ext(77), ext(132), ext(83), ext(94)}},
        {"alt letters and digits",
         "\x1bx\x1bQ\x1b"
         "1\x1b=",
         {ext(45), ext(16), ext(120), ext(131)}},
        {"shift-tab", "\x1b[Z", {ext(15)}},
        {"unknown sequences and focus reports consumed", "\x1b[99~\x1b[I\x1b[O\x1b[2;3:4mk", {ch('k')}},
        {"esc then a non-alt key", "\x1b!", {ch(27), ch('!')}},
        {"two escs", "\x1b\x1b", {ch(27), ch(27)}},
        {"lone esc at the end", "q\x1b", {ch('q'), ch(27)}},
        {"cut csi", "\x1b[", {ch(27), ch('[')}},
        {"control byte inside a sequence", "\x1b[1\r", {ch(13)}},
        {"mode reports",
         "\x1b[?2026;2$y\x1b[?1000;1$yk\x1b[4;2$y",
         {mode(2026, 2), mode(1000, 1), ch('k'), mode(4, 2)}},
        {"device attributes, primary and secondary",
         "\x1b[?1;2c\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c\x1b[>41;379;0c\x1b[?6c",
         {kAttributes, kAttributes, kAttributes, kAttributes}},
        {"cursor reports; row 1 with a modifier's number is shift-f3",
         "\x1b[12;40R\x1b[1;1R\x1b[1;17R\x1b[30;2R\x1b[?5;6R\x1b[1;2R",
         {cursor(12, 40), cursor(1, 1), cursor(1, 17), cursor(30, 2), cursor(5, 6), ext(86)}},
        {"osc strings end at bel or st; palette answers read",
         "\x1b]4;1;rgb:cdcd/0000/0000\x07\x1b]4;15;rgb:ff/ff/ff\x1b\\\x1b]11;rgb:0000/0000/0000\x07k",
         {colour(1, 0xCDCD, 0, 0), colour(15, 0xFFFF, 0xFFFF, 0xFFFF), ch('k')}},
        {"palette answers of other digit counts scale to 16 bits",
         "\x1b]4;3;rgb:f/8/0\x07\x1b]4;200;rgb:fff/000/800\x07",
         {colour(3, 0xFFFF, 0x8888, 0), colour(200, 0xFFFF, 0, 0x8007)}},
        {"malformed palette answers consumed",
         "\x1b]4;1;#ff0000\x07\x1b]4;x;rgb:1/2/3\x07\x1b]4;1;rgb:1/2\x07\x1b]4;999;rgb:1/2/3\x07\x1b]4;1;rgb:12345/0/"
         "0\x07k",
         {ch('k')}},
        {"an osc string cut by esc and another byte", "\x1b]4;1;?\x1bx", {ext(45)}},
        {"an osc string cut by a control byte", "\x1b]52;c;abc\x03z", {kBreak, ch('z')}},
        {"a long osc string consumed whole", "\x1b]52;c;" + std::string(300, 'A') + "\x07k", {ch('k')}},
        {"x10 mouse reports", "\x1b[M #!\x1b[M\xff\xff\xffk", {ch('k')}},
        {"sgr and urxvt mouse reports", "\x1b[<0;3;4M\x1b[<0;3;4m\x1b[<64;200;100M\x1b[32;5;7Mk", {ch('k')}},
        {"overlong number is no key", "\x1b[1;99999999999999999999999999~x", {ch('x')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.input), c.keys) << c.name;
}

TEST(KeyDecoder, SplitSequencesJoinWithinTheWait) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    const std::string_view input = "\x1b[1;5A\x1b[24~\xc3\xa9";
    // The 13 bytes arrive one by one at 100 to 112 ms. Each gap is 1 ms, so no wait runs out
    // inside a sequence, not even between the two bytes of the é.
    for (std::size_t i = 0; i < input.size(); ++i)
        d.feed(bytes(input.substr(i, 1)), 100 + i, out);
    EXPECT_EQ(out, (std::vector<InputEvent>{ext(141), ext(134), ch(0x82)}));
    // With nothing half-read there must be no deadline, or a caller that sleeps until it would
    // wake for nothing.
    EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, LoneEscWaitsThenCounts) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.feed(bytes("\x1b"), 500, out);
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(d.deadline());
    // The deadline is a point on the caller's clock, not a length of time: bytes fed at 500 give
    // 500 plus the wait.
    EXPECT_EQ(*d.deadline(), 500 + KeyDecoder::kEscTimeoutMs);
    // One millisecond early nothing may happen, and at the deadline itself the Esc counts. The two
    // calls fix the limit as inclusive.
    d.timeout(*d.deadline() - 1, out);
    EXPECT_TRUE(out.empty()) << "still waiting for the rest of a sequence";
    d.timeout(*d.deadline(), out);
    EXPECT_EQ(out, std::vector<InputEvent>{ch(27)});
    EXPECT_FALSE(d.deadline());
}

// Joined to the old Esc, "[A" would be cursor up, ext(72). The time passed to feed() must be
// enough to keep them apart.
TEST(KeyDecoder, BytesAfterTheWaitAreKeysOfTheirOwn) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.feed(bytes("\x1b"), 0, out);
    d.feed(bytes("[A"), 200, out); // nobody called timeout(): the late bytes still resolve the Esc first
    EXPECT_EQ(out, (std::vector<InputEvent>{ch(27), ch('['), ch('A')}));
}

// Once the bytes can only be a reply, the longer wait holds. In the palette row even the Esc that
// opens the string's terminator waits 600 ms for its backslash without becoming a key.
TEST(KeyDecoder, RepliesSplitOverASlowLinkStayReplies) {
    struct Piece {
        std::uint64_t at;
        std::string_view bytes;
    };
    // Hides the file's Case inside this test, as the input here comes in pieces, each with its own
    // arrival time.
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<InputEvent> events;
    };
    // In the last row "\x1b[" could still be two typed keys, so its next piece follows after 20
    // ms. Only after "?1;2" may the link pause for 580 ms.
    const Case cases[] = {
        {"cursor report", {{0, "\x1b[12;"}, {400, "40R"}, {450, "x"}}, {cursor(12, 40), ch('x')}},
        {"palette answer",
         {{0, "\x1b]4;2;rgb:0"}, {300, "000/cdcd/0000\x1b"}, {900, "\\y"}},
         {colour(2, 0, 0xCDCD, 0), ch('y')}},
        {"x10 mouse report", {{0, "\x1b[M"}, {200, " "}, {300, "!!z"}}, {ch('z')}},
        {"device attributes", {{0, "\x1b["}, {20, "?1;2"}, {600, "c"}}, {kAttributes}},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        std::vector<InputEvent> out;
        for (const Piece& p : c.pieces)
            d.feed(bytes(p.bytes), p.at, out);
        EXPECT_EQ(out, c.events) << c.name;
        EXPECT_FALSE(d.deadline()) << c.name;
    }
}

TEST(KeyDecoder, AReplyCutOffIsDroppedAfterItsWait) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.feed(bytes("\x1b]4;1;rgb:ff"), 0, out);
    ASSERT_TRUE(d.deadline());
    EXPECT_EQ(*d.deadline(), KeyDecoder::kReplyTimeoutMs);
    // "ab" would fit as the next hex digits of the cut answer, so time alone decides that they are
    // keys. They come exactly at the deadline, which already counts as too late.
    d.feed(bytes("ab"), KeyDecoder::kReplyTimeoutMs, out);
    EXPECT_EQ(out, (std::vector<InputEvent>{ch('a'), ch('b')})) << "typed after the wait: keys again";
}

TEST(KeyDecoder, AnExpectedCursorReportIsNeverShiftF3) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    // "\x1b[1;2R" is both a cursor at row 1, column 2 and xterm's Shift-F3, and the bytes cannot
    // tell which. The caller has to announce the report before feeding it, and one announcement
    // covers one report.
    d.expect_cursor_report();
    d.feed(bytes("\x1b[1;2R\x1b[1;2R"), 0, out);
    EXPECT_EQ(out, (std::vector<InputEvent>{cursor(1, 2), ext(86)})) << "one report expected, then the key";
}

TEST(KeyDecoder, ALoneLatin1LeadByteIsItsCharacterAfterTheWait) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    // A lead byte followed by something that cannot continue it is settled at once, as in "\xe9t"
    // above. Here nothing follows, so only the wait can settle it, and it is the short one of Esc.
    d.feed(bytes("\xe9"), 100, out); // é from a Latin-1 terminal is a UTF-8 lead byte
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(d.deadline());
    EXPECT_EQ(*d.deadline(), 100 + KeyDecoder::kEscTimeoutMs);
    d.timeout(*d.deadline(), out);
    EXPECT_EQ(out, std::vector<InputEvent>{ch(0x82)});
}

TEST(KeyDecoder, TheFenceAnswerEndsTheWaitForACursorReport) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.expect_cursor_report();
    // A terminal answers queries in the order they were sent. An attributes answer arriving first
    // therefore means the cursor query was passed over, and the ambiguous bytes after it must be
    // Shift-F3 again.
    d.feed(bytes("\x1b[?1;2c\x1b[1;2R"), 0, out);
    EXPECT_EQ(out, (std::vector<InputEvent>{kAttributes, ext(86)})) << "answered in order: no report is coming";
}

TEST(KeyDecoder, RenditionReportsWhileOneIsAwaited) {
    // Without an RGB foreground the three channels stay 0, so the rows for an index, a value above
    // 255 and a cut list all expect the same event.
    auto rendition = [](bool rgb, std::uint16_t r = 0, std::uint16_t g = 0, std::uint16_t b = 0) {
        return InputEvent::of_reply(
            {.kind = Kind::rendition_report, .red = r, .green = g, .blue = b, .rgb_foreground = rgb});
    };
    // The Alt-P expected in the last row is taken from decoding "\x1bp", so capital and small
    // letter must give the same event.
    const Case cases[] = {
        {"colon form with a colour space", "\x1bP1$r0;38:2::1:2:3m\x1b\\", {rendition(true, 1, 2, 3)}},
        {"colon form", "\x1bP1$r38:2:10:20:30m\x1b\\", {rendition(true, 10, 20, 30)}},
        {"semicolon form", "\x1bP1$r0;1;38;2;1;2;3m\x1b\\", {rendition(true, 1, 2, 3)}},
        {"mapped to an index", "\x1bP1$r0;38;5;16m\x1b\\", {rendition(false)}},
        {"out of range", "\x1bP1$r38;2;1;2;300m\x1b\\", {rendition(false)}},
        {"cut short", "\x1bP1$r38;2;1m\x1b\\", {rendition(false)}},
        {"not known", "\x1bP0$r\x1b\\", {rendition(false)}},
        {"another string", "\x1bP>|xterm(380)\x1b\\", {}},
        {"then the fence, then ESC P is Alt-P again", "\x1b[?62c\x1bP", {kAttributes, decode("\x1bp")[0]}},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        std::vector<InputEvent> out;
        // Needed before the bytes: ESC P opens a string only while a report is awaited, and is
        // otherwise Alt-P.
        d.expect_rendition_report();
        d.feed(bytes(c.input), 0, out);
        d.timeout(KeyDecoder::kReplyTimeoutMs, out);
        EXPECT_EQ(out, c.keys) << c.name;
    }
    // Only the first event is compared, since the rest of the string then comes out as further
    // input.
    EXPECT_EQ(decode("\x1bP1$r0m\x1b\\").front(), decode("\x1bp")[0]) << "not awaited: ESC P is Alt-P";
}

TEST(KeyDecoder, GraphicsAnswersWhileOneIsAwaitedAndWhatTellsOfImages) {
    const InputEvent ok = InputEvent::of_reply({.kind = Kind::graphics_answer, .graphics_ok = true});
    const InputEvent refused = InputEvent::of_reply({.kind = Kind::graphics_answer});
    const InputEvent sixel = InputEvent::of_reply({.kind = Kind::device_attributes, .sixel = true});
    // The image number must match whole, so i=311 is not i=31. In a primary attributes answer the
    // first number is the class, so 4 means sixel only from the second on. The cell size comes
    // height first: "6;20;10t" is row 20, col 10.
    const Case cases[] = {
        {"the query understood", "\x1b_Gi=31;OK\x1b\\", {ok}},
        {"the number among other keys", "\x1b_Gi=31,p=1;OK\x1b\\", {ok}},
        {"an error", "\x1b_Gi=31;ENOTSUPPORTED:bad format\x1b\\", {refused}},
        {"another image's answer", "\x1b_Gi=311;OK\x1b\\", {}},
        {"another command", "\x1b_Xi=31;OK\x1b\\", {}},
        {"sixel among the attributes", "\x1b[?62;4;22c", {sixel}},
        {"a class of 4 is no attribute", "\x1b[?4;6c", {kAttributes}},
        {"the secondary answer", "\x1b[>4;1c", {kAttributes}},
        {"a cell's size", "\x1b[6;20;10t", {InputEvent::of_reply({.kind = Kind::cell_size, .row = 20, .col = 10})}},
        {"the window's size is not", "\x1b[4;400;800t", {}},
        {"then the fence, then ESC _ is keys again", "\x1b[?62c\x1b_", {kAttributes, ch(0x1b), ch('_')}},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        std::vector<InputEvent> out;
        // Opens the wait for one test row; the attributes answer in the last row closes it, after
        // which ESC _ is two keys.
        d.expect_graphics_answer();
        d.feed(bytes(c.input), 0, out);
        d.timeout(KeyDecoder::kReplyTimeoutMs, out);
        EXPECT_EQ(out, c.keys) << c.name;
    }
    EXPECT_EQ(decode("\x1b_G").front(), ch(0x1b)) << "not awaited: ESC _ is keys";
}
