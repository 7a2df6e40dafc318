// Terminal byte sequences to BIOS keys, with time passed in explicitly: split
// sequences, the lone Esc and its wait are all decided without sleeping.
#include "key_decoder.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace vok;

namespace {

KeyEvent ch(std::uint8_t c) { return {{c, 0}}; }
KeyEvent ext(std::uint8_t scan) { return {{0, scan}}; }
const KeyEvent kBreak{{}, true};

std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Feeds the bytes at once, then lets the Esc wait run out.
std::vector<KeyEvent> decode(std::string_view input) {
    KeyDecoder d;
    std::vector<KeyEvent> out;
    d.feed(bytes(input), 1000, out);
    d.timeout(1000 + KeyDecoder::kEscTimeoutMs, out);
    return out;
}

struct Case {
    const char* name;
    std::string_view input;
    std::vector<KeyEvent> keys;
};

} // namespace

TEST(KeyDecoder, SequencesToBiosKeys) {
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
        {"broken utf-8 dropped", "\xc3z\xff\x80y", {ch('z'), ch('y')}},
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
        {"unknown and reply sequences consumed", "\x1b[99~\x1b[?1;2c\x1b[<0;3;4Mk", {ch('k')}},
        {"esc then a non-alt key", "\x1b!", {ch(27), ch('!')}},
        {"two escs", "\x1b\x1b", {ch(27), ch(27)}},
        {"lone esc at the end", "q\x1b", {ch('q'), ch(27)}},
        {"cut csi", "\x1b[", {ch(27), ch('[')}},
        {"control byte inside a sequence", "\x1b[1\r", {ch(13)}},
        {"late answers to the start-up queries are no keys", "\x1b[?2026;2$y\x1b[12;40R\x1b[1;2R", {ext(86)}},
        {"overlong number is no key", "\x1b[1;99999999999999999999999999~x", {ch('x')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.input), c.keys) << c.name;
}

TEST(KeyDecoder, SplitSequencesJoinWithinTheWait) {
    KeyDecoder d;
    std::vector<KeyEvent> out;
    const std::string_view input = "\x1b[1;5A\x1b[24~\xc3\xa9";
    for (std::size_t i = 0; i < input.size(); ++i)
        d.feed(bytes(input.substr(i, 1)), 100 + i, out);
    EXPECT_EQ(out, (std::vector<KeyEvent>{ext(141), ext(134), ch(0x82)}));
    EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, LoneEscWaitsThenCounts) {
    KeyDecoder d;
    std::vector<KeyEvent> out;
    d.feed(bytes("\x1b"), 500, out);
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(d.deadline());
    EXPECT_EQ(*d.deadline(), 500 + KeyDecoder::kEscTimeoutMs);
    d.timeout(*d.deadline() - 1, out);
    EXPECT_TRUE(out.empty()) << "still waiting for the rest of a sequence";
    d.timeout(*d.deadline(), out);
    EXPECT_EQ(out, std::vector<KeyEvent>{ch(27)});
    EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, BytesAfterTheWaitAreKeysOfTheirOwn) {
    KeyDecoder d;
    std::vector<KeyEvent> out;
    d.feed(bytes("\x1b"), 0, out);
    d.feed(bytes("[A"), 200, out); // nobody called timeout(): the late bytes still resolve the Esc first
    EXPECT_EQ(out, (std::vector<KeyEvent>{ch(27), ch('['), ch('A')}));
}
