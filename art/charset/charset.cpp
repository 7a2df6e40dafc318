// The sets as one table of names and byte tables; the font names read as
// their maker, then the size word, then an optional code page number.
#include "charset.h"

#include "code_pages.h"
#include "cp437.h"
#include "utf8.h"

#include <algorithm>
#include <cctype>

namespace vok {
namespace {

// ISO-8859-1 as the Amiga's fonts draw it: no glyphs for the control ranges.
constexpr std::array<char32_t, 256> kLatin1 = [] {
    std::array<char32_t, 256> t{};
    // Latin-1 bytes equal their first 256 Unicode scalars, so a byte outside the blank ranges maps
    // to its own value: 0xE9 gives U+00E9.
    for (std::size_t b = 0; b < t.size(); ++b)
        t[b] = (b < 0x20 || (b >= 0x7F && b < 0xA0)) ? U' ' : static_cast<char32_t>(b);
    return t;
}();

struct SetEntry {
    Charset set;
    std::string_view name;
    int code_page; // 0 for none
    const std::array<char32_t, 256>* bytes;
};

// Rows must stand in the order of the enum, because entry() uses the enum value as the index; a
// row out of place would give a set another set's name and bytes. The table is a local static,
// filled on the first call, since cp437_characters() is an ordinary function and not a constant.
const SetEntry* sets() {
    static const SetEntry table[] = {
        {Charset::cp437, "cp437", 437, &cp437_characters()},
        {Charset::cp737, "cp737", 737, &kCp737},
        {Charset::cp775, "cp775", 775, &kCp775},
        {Charset::cp850, "cp850", 850, &kCp850},
        {Charset::cp852, "cp852", 852, &kCp852},
        {Charset::cp855, "cp855", 855, &kCp855},
        {Charset::cp857, "cp857", 857, &kCp857},
        {Charset::cp860, "cp860", 860, &kCp860},
        {Charset::cp861, "cp861", 861, &kCp861},
        {Charset::cp862, "cp862", 862, &kCp862},
        {Charset::cp863, "cp863", 863, &kCp863},
        {Charset::cp864, "cp864", 864, &kCp864},
        {Charset::cp865, "cp865", 865, &kCp865},
        {Charset::cp866, "cp866", 866, &kCp866},
        {Charset::cp869, "cp869", 869, &kCp869},
        {Charset::latin1, "latin1", 0, &kLatin1},
        {Charset::utf8, "utf8", 0, &cp437_characters()},
    };
    return table;
}
// Counts the sets from the last enumerator, so utf8 has to stay last: a set added after it would
// be left out of the loops over the table.
constexpr std::size_t kSets = static_cast<std::size_t>(Charset::utf8) + 1;

const SetEntry& entry(Charset set) { return sets()[static_cast<std::size_t>(set)]; }

// The lambda takes unsigned char because tolower is undefined for the negative values a plain char
// can hold.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// At most four digits, all checked first, so stoi can neither throw nor overflow. Leading zeros
// are harmless: "0850" reads as 850.
std::optional<Charset> code_page(std::string_view digits) {
    if (digits.empty() || digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const int number = std::stoi(std::string(digits));
    for (std::size_t i = 0; i < kSets; ++i)
        if (sets()[i].code_page == number) return sets()[i].set;
    return std::nullopt;
}

} // namespace

const ByteCharacters& byte_characters(Charset set) { return *entry(set).bytes; }

std::string_view charset_name(Charset set) { return entry(set).name; }

std::optional<Charset> charset_named(std::string_view name) {
    const std::string n = lower(name);
    // A prefix that matches but leaves no number does not end the search: "ibm-850" first loses
    // "ibm", code_page refuses "-850", and the later "ibm-" leaves "850".
    for (std::string_view prefix : {"cp", "ibm", "ibm-", "cp-"})
        if (n.starts_with(prefix))
            if (auto set = code_page(std::string_view(n).substr(prefix.size()))) return set;
    if (auto set = code_page(n)) return set;
    if (n == "latin1" || n == "latin-1" || n == "iso-8859-1" || n == "iso8859-1" || n == "amiga")
        return Charset::latin1;
    if (n == "utf8" || n == "utf-8") return Charset::utf8;
    return std::nullopt;
}

std::string charset_names() {
    std::string names;
    for (std::size_t i = 0; i < kSets; ++i) {
        if (i > 0) names += ", ";
        names += sets()[i].name;
    }
    return names;
}

Charset charset_of_font(std::string_view font_name) {
    // Padding goes first, since a trailing space would otherwise be the one rfind finds below and
    // hide the number.
    while (!font_name.empty() && (font_name.back() == ' ' || font_name.back() == '\0'))
        font_name.remove_suffix(1);
    const std::string n = lower(font_name);
    if (n.starts_with("amiga ")) return Charset::latin1;
    if (!n.starts_with("ibm vga") && !n.starts_with("ibm ega")) return Charset::cp437;
    // "IBM VGA", "IBM VGA50 850", "IBM EGA43 866": the number after the size word.
    const std::size_t space = n.rfind(' ');
    // The prefix test guarantees a space at index 3. If that is also the last one, as in "ibm
    // vga50", there is no number; in "ibm vga50 850" the last is at 9 and "850" follows it.
    if (space <= 3) return Charset::cp437;
    return code_page(std::string_view(n).substr(space + 1)).value_or(Charset::cp437);
}

bool reads_as_utf8(std::span<const std::uint8_t> bytes, bool more_follows) {
    // Stays false for plain ASCII, which reads the same in either set and so proves nothing.
    bool several = false;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!text.empty()) {
        const auto lead = static_cast<std::uint8_t>(text.front());
        if (lead < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        // Only a length guess from the lead: a stray continuation byte also gets 2, and is refused
        // by the lead check below or by next_utf8.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (more_follows && text.size() < length) {
            // Cut where the look ended: valid if it can begin a sequence.
            if (lead < 0xC2 || lead > 0xF4) return false;
            return std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return (c & 0xC0) == 0x80; });
        }
        if (!next_utf8(text)) return false;
        several = true;
    }
    return several;
}

std::string to_utf8(std::string_view bytes, Charset set) {
    // Must come before the table lookup, which for utf8 would give CP437's characters. Each
    // next_utf8 call takes at least one byte, so malformed text still ends the loop.
    if (set == Charset::utf8) {
        std::string out;
        while (!bytes.empty()) {
            const auto scalar = next_utf8(bytes);
            append_utf8(out, scalar ? *scalar : U'\uFFFD');
        }
        return out;
    }
    const auto& table = byte_characters(set);
    std::string out;
    for (const char b : bytes)
        append_utf8(out, table[static_cast<std::uint8_t>(b)]);
    return out;
}

} // namespace vok
