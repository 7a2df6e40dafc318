// The character sets: the sets SAUCE font names and typed names choose, the
// characters of their bytes (never a control for the terminal), UTF-8 told
// from other art, and UTF-8 read a byte at a time.
#include "charset.h"
#include "cp437.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vok {
namespace {

// Checks the path from a set's name to text in UTF-8, mostly with tables of input and expected
// result. Names from fonts or typed by hand give a Charset, whose table turns each byte into one
// character; CP437 is also followed backwards. UTF-8 has no such table of single bytes for its
// sequences, so its detection and its decoder, which keeps state between bytes, have their own
// tests. The last test converts whole strings. The span made here only points into the string,
// which must outlive it.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The loops that must hold for every set walk this list. It is kept by hand: a Charset left out of
// it is skipped by them without any failure.
constexpr Charset kAll[] = {Charset::cp437,  Charset::cp737, Charset::cp775, Charset::cp850, Charset::cp852,
                            Charset::cp855,  Charset::cp857, Charset::cp860, Charset::cp861, Charset::cp862,
                            Charset::cp863,  Charset::cp864, Charset::cp865, Charset::cp866, Charset::cp869,
                            Charset::latin1, Charset::utf8};

// A font name that settles nothing falls back to CP437, so there is no error result. Only a
// separate page number counts: the 50 in "IBM VGA50" is not one, while "IBM VGA50 737" gives
// cp737. The 864 row passes its length, 11 characters and 11 NULs, because a string_view made from
// the bare literal would end at the first NUL and not test the padding.
TEST(Charset, FontNamesChooseTheirSet) {
    const struct {
        std::string_view font;
        Charset set;
    } cases[] = {
        {"", Charset::cp437},
        {"IBM VGA", Charset::cp437},
        {"IBM VGA 437", Charset::cp437},
        {"IBM VGA 850", Charset::cp850},
        {"IBM VGA 866", Charset::cp866},
        {"IBM VGA50 737", Charset::cp737},
        {"IBM VGA25G 852", Charset::cp852},
        {"IBM EGA 775", Charset::cp775},
        {"IBM EGA43 869", Charset::cp869},
        {std::string_view("IBM VGA 864\0\0\0\0\0\0\0\0\0\0\0", 22), Charset::cp864},
        {"IBM VGA 1251", Charset::cp437}, // a page of no set of ours
        {"IBM VGA50", Charset::cp437},
        {"Amiga Topaz 1", Charset::latin1},
        {"Amiga Topaz 1+", Charset::latin1},
        {"Amiga Topaz 2", Charset::latin1},
        {"Amiga Topaz 2+", Charset::latin1},
        {"Amiga P0T-NOoDLE", Charset::latin1},
        {"Amiga MicroKnight", Charset::latin1},
        {"Amiga MicroKnight+", Charset::latin1},
        {"Amiga mOsOul", Charset::latin1},
        {"C64 PETSCII unshifted", Charset::cp437},
        {"Codepage 437 English", Charset::cp437},
        {"Topaz", Charset::cp437},
    };
    for (const auto& c : cases)
        EXPECT_EQ(charset_of_font(c.font), c.set) << c.font;
}

// Unlike a font name, a typed name that is unknown gives nullopt and no default, so a caller can
// tell a mistake from a choice of CP437. A prefix without a number, as in "cp", is unknown too.
TEST(Charset, TypedNamesAndTheNamesTheyGiveBack) {
    const struct {
        std::string_view name;
        std::optional<Charset> set;
    } cases[] = {
        {"cp437", Charset::cp437},    {"CP850", Charset::cp850},
        {"866", Charset::cp866},      {"ibm852", Charset::cp852},
        {"IBM-869", Charset::cp869},  {"latin1", Charset::latin1},
        {"Latin-1", Charset::latin1}, {"ISO-8859-1", Charset::latin1},
        {"amiga", Charset::latin1},   {"UTF-8", Charset::utf8},
        {"utf8", Charset::utf8},      {"cp1252", std::nullopt},
        {"koi8-r", std::nullopt},     {"", std::nullopt},
        {"cp", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(charset_named(c.name), c.set) << c.name;
    // The name given for a set must be one that can be typed to get that same set back.
    for (const Charset set : kAll)
        EXPECT_EQ(charset_named(charset_name(set)), set) << charset_name(set);
}

// Bytes without a character become a blank, such as 0x80 in cp869 or 0x85 in latin1. The low half
// is not the same everywhere: 0x01 is a face in cp437 but a blank in latin1, and 0x25 in cp864 is
// the Arabic percent sign. The utf8 set has a table as well, which shows 0xDB as the full block,
// like cp437.
TEST(Charset, BytesBecomeTheirCharacters) {
    const struct {
        Charset set;
        std::uint8_t byte;
        char32_t ch;
    } cases[] = {
        {Charset::cp437, 0xDB, U'\u2588'}, {Charset::cp437, 0xAF, U'\u00BB'},  {Charset::cp437, 0x01, U'\u263A'},
        {Charset::cp437, 0x00, U' '},      {Charset::latin1, 0xAF, U'\u00AF'}, {Charset::latin1, 0xE9, U'\u00E9'},
        {Charset::latin1, 0x01, U' '},     {Charset::latin1, 0x85, U' '},      {Charset::latin1, 0x7F, U' '},
        {Charset::cp850, 0x9B, U'\u00F8'}, {Charset::cp850, 0xDB, U'\u2588'},  {Charset::cp850, 0x01, U'\u263A'},
        {Charset::cp866, 0x80, U'\u0410'}, {Charset::cp737, 0x80, U'\u0391'},  {Charset::cp862, 0x80, U'\u05D0'},
        {Charset::cp864, 0x25, U'\u066A'}, {Charset::cp869, 0x80, U' '},       {Charset::cp857, 0xD5, U' '},
        {Charset::cp437, 0x7F, U'\u2302'}, {Charset::cp866, 0x7F, U'\u2302'},  {Charset::utf8, 0xDB, U'\u2588'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(byte_characters(c.set)[c.byte], c.ch) << charset_name(c.set) << " byte " << int{c.byte};
    // Whatever the set, no byte becomes a control the terminal would act on.
    for (const Charset set : kAll)
        for (const char32_t ch : byte_characters(set))
            EXPECT_FALSE(ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) << charset_name(set) << " U+" << std::hex << +ch;
}

// Back from a character to its CP437 byte: each glyph of the page to the
// lowest byte that shows it, the look-alikes people type to their glyph's byte,
// and characters the page lacks (in the blocks it draws from too) to none.
TEST(Cp437, CharactersGoBackToTheirBytes) {
    // Byte 0 is left out here and in the search below; the table further down expects U+0000 to
    // have no byte.
    for (int b = 1; b < 256; ++b) {
        const char32_t ch = cp437_to_unicode(static_cast<std::uint8_t>(b));
        int lowest = 1;
        // This ends at b at the latest, since b itself shows ch, so the cast never wraps past 255.
        while (cp437_to_unicode(static_cast<std::uint8_t>(lowest)) != ch)
            ++lowest;
        EXPECT_EQ(unicode_to_cp437(ch), std::optional<std::uint8_t>(lowest)) << "byte " << b;
    }
    // The first five are look-alikes: Greek beta goes to 0xE1, the byte of the German sharp s, and
    // the ohm sign to 0xEA, the byte of capital omega. U+007F has no byte, although byte 0x7F
    // shows a glyph, the house U+2302.
    const struct {
        char32_t ch;
        std::optional<std::uint8_t> byte;
    } cases[] = {
        {U'\u03B2', 0xE1},         {U'\u03BC', 0xE6},         {U'\u2126', 0xEA},         {U'\u2205', 0xED},
        {U'\u2208', 0xEE},         {U'\0', std::nullopt},     {U'\u007F', std::nullopt}, {U'\u00A4', std::nullopt},
        {U'\u2501', std::nullopt}, {U'\u25FF', std::nullopt}, {U'\u20AC', std::nullopt}, {U'\U0001F600', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unicode_to_cp437(c.ch), c.byte) << static_cast<std::uint32_t>(c.ch);
}

// Plain ASCII is refused, as at least one whole sequence is needed. With more_follows, a sequence
// cut at the end is excused because the next bytes may complete it; without it the same bytes
// fail. A final 0xC0 fails either way, since no later byte could make it valid.
TEST(Charset, Utf8ArtIsValidWithSequencesOfSeveralBytes) {
    const struct {
        std::string_view bytes;
        bool more_follows;
        bool utf8;
    } cases[] = {
        {"\x1b[1;34m\xe2\x96\x84\xe2\x96\x88 hi\r\n", false, true},
        {"plain ASCII, no sequence", false, false},
        {"\xdb\xdb\xb1 CP437 blocks", false, false},
        {"\xe2\x96\x84 then a CP437 \xdb", false, false},
        {"\xe2\x96\x84 cut at the end \xe2\x96", true, true},
        {"\xe2\x96\x84 cut at the end \xe2\x96", false, false},
        {"\xe2\x96\x84 a lead that begins nothing \xc0", true, false},
        {"overlong \xc0\x80", false, false},
        {"a surrogate \xed\xa0\x80", false, false},
        {"past U+10FFFF \xf4\x90\x80\x80", false, false},
        {"", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reads_as_utf8(bytes_of(c.bytes), c.more_follows), c.utf8) << c.bytes;
}

// The characters of bytes fed to a decoder, each ASCII byte or control standing for itself.
std::u32string decoded(std::string_view bytes) {
    Utf8Decoder decoder;
    std::u32string out;
    auto put = [&out](char32_t ch) { out += ch; };
    for (const char c : bytes) {
        // Where char is signed, 0xE2 would be negative and fail the comparison with 0x80, so the
        // byte is made unsigned first.
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x80) {
            decoder.take(b, put);
        } else {
            // An unfinished sequence must be closed before the ASCII byte is added, or its
            // replacement would come late or be lost: E2 96 'x' gives U+FFFD, then x. With nothing
            // pending, cut() adds nothing.
            decoder.cut(put);
            out += b;
        }
    }
    // Closes a sequence still open when the bytes run out, as in 'a' F0 9F, which gives a and
    // U+FFFD.
    decoder.cut(put);
    return out;
}

// The number of replacements matters as well. Bytes that can lead nothing give one each, but the
// overlong E0 80 AF gives one for all three. C2 9B is well formed and decodes to U+009B, yet it is
// replaced, because a terminal could take that as the start of a control sequence.
TEST(Utf8Decoder, SequencesBecomeCharactersAndFaultsAReplacement) {
    const struct {
        std::string_view name, bytes;
        std::u32string want;
    } cases[] = {
        {"two, three and four bytes", "\xc2\xaf\xe2\x96\x84\xf0\x9f\x98\x80", U"\u00AF\u2584\U0001F600"},
        {"cut short by ASCII", "\xe2\x96x", U"\uFFFDx"},
        {"cut short by a new lead", "\xe2\xe2\x96\x84", U"\uFFFD\u2584"},
        {"cut short at the end", "a\xf0\x9f", U"a\uFFFD"},
        {"a lone continuation", "\x80\xbf", U"\uFFFD\uFFFD"},
        {"bytes that lead nothing", "\xc0\xc1\xf5\xff", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong", "\xe0\x80\xaf", U"\uFFFD"},
        {"a surrogate", "\xed\xa0\x80", U"\uFFFD"},
        {"a C1 control is never one for the terminal", "\xc2\x85\xc2\x9b", U"\uFFFD\uFFFD"},
        {"a byte order mark gives nothing", "\xef\xbb\xbfz", U"z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decoded(c.bytes), c.want) << c.name;
}

// The expected literals are narrow strings, so they match only if the compiler encodes them as
// UTF-8. In the utf8 set a faulty byte such as 0xFF becomes U+FFFD instead of being copied
// through.
TEST(Charset, TextOfASetAsUtf8) {
    EXPECT_EQ(to_utf8("Caf\xe9 \xaf", Charset::latin1), "Caf\u00e9 \u00af");
    EXPECT_EQ(to_utf8("\xdb\xb0", Charset::cp437), "\u2588\u2591");
    EXPECT_EQ(to_utf8("\x80\x81", Charset::cp866), "\u0410\u0411");
    EXPECT_EQ(to_utf8("ok \xe2\x96\x84 \xff", Charset::utf8), "ok \u2584 \ufffd");
}

} // namespace
} // namespace vok
