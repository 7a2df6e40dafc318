// The character sets art is drawn in: how its bytes become characters. The
// IBM code pages and the Amiga's Latin-1 give each byte one character from a
// table; UTF-8 reads sequences of bytes (utf8.h) and its single bytes
// as CP437 does. The set comes from the SAUCE record's font name, from the
// bytes of a file that has no record, or from the user.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vok {

enum class Charset : std::uint8_t {
    cp437, // the PC's own, and the default
    cp737,
    cp775,
    cp850,
    cp852,
    cp855,
    cp857,
    cp860,
    cp861,
    cp862,
    cp863,
    cp864,
    cp865,
    cp866,
    cp869,
    latin1, // ISO-8859-1, the Amiga's
    utf8,
};

// The character of each byte of an 8-bit set.
using ByteCharacters = std::array<char32_t, 256>;

// The character of each byte. The code pages keep the PC's glyphs in the
// control range; Latin-1 has none there or at 0x7F-0x9F, and those bytes are
// blanks. UTF-8's is CP437's, for the bytes that are not part of a sequence
// and for picture formats, whose cells are bytes of a code page.
const ByteCharacters& byte_characters(Charset set);

// The name the option takes and messages use: "cp437" ... "cp869", "latin1", "utf8".
std::string_view charset_name(Charset set);
// A set by a name a person would type, in any case: cp850, 850, ibm850, latin1,
// iso-8859-1, amiga, utf8, utf-8, ...; nullopt for no set of ours.
std::optional<Charset> charset_named(std::string_view name);
// The names the option lists in its help and errors.
std::string charset_names();

// The set a SAUCE font name (TInfoS) chooses: the code page an "IBM VGA" or
// "IBM EGA" name ends in, Latin-1 for the Amiga's fonts, else CP437.
Charset charset_of_font(std::string_view font_name);

// Whether bytes with no SAUCE record are UTF-8 art: valid UTF-8 with at least
// one sequence of several bytes. With `more_follows` the bytes are the start
// of the art, and a sequence cut at their end counts as valid.
bool reads_as_utf8(std::span<const std::uint8_t> bytes, bool more_follows);

// Text in `set` as UTF-8 (SAUCE titles and authors, for instance).
std::string to_utf8(std::string_view bytes, Charset set);

} // namespace vok
