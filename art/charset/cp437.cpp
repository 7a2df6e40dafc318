// The CP437 glyph table; the way back from a character to its byte is made
// from it: tables of the two blocks most of its glyphs are in, a map for the rest.
#include "cp437.h"

#include <array>
#include <unordered_map>

namespace vok {
namespace {

// Eight glyphs a line, as the code page is laid out in tables.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

// The bytes of the two blocks most of the page's characters come from, by
// the character's low byte: Latin-1, and the box drawing and block elements
// (U+2500-U+25FF); 0 where the page has none of it (no character gives byte
// 0, whose glyph is a space). The lowest byte wins, as in the map below.
struct BlockBytes {
    char32_t first;
    std::array<std::uint8_t, 256> bytes{};
};
constexpr BlockBytes block_bytes(char32_t first) {
    BlockBytes t{first};
    for (int b = 255; b >= 1; --b)
        if (const char32_t ch = kGlyphs[static_cast<std::size_t>(b)]; ch >= first && ch - first < 256)
            t.bytes[ch - first] = static_cast<std::uint8_t>(b);
    return t;
}
constexpr std::array<BlockBytes, 2> kBlockBytes = {block_bytes(0), block_bytes(0x2500)};

const std::unordered_map<char32_t, std::uint8_t>& reverse_map() {
    static const auto map = [] {
        std::unordered_map<char32_t, std::uint8_t> m;
        for (int b = 255; b >= 1; --b)
            m[kGlyphs[static_cast<std::size_t>(b)]] = static_cast<std::uint8_t>(b);
        m[U' '] = 0x20;
        // Look-alikes people type for the Greek and sign glyphs.
        m[U'\u03B2'] = 0xE1;
        m[U'\u03BC'] = 0xE6;
        m[U'\u2126'] = 0xEA;
        m[U'\u2205'] = 0xED;
        m[U'\u2208'] = 0xEE;
        return m;
    }();
    return map;
}

} // namespace

const std::array<char32_t, 256>& cp437_characters() { return kGlyphs; }
char32_t cp437_to_unicode(std::uint8_t byte) { return kGlyphs[byte]; }

std::optional<std::uint8_t> unicode_to_cp437(char32_t scalar) {
    if (scalar >= U' ' && scalar < 0x7F) return static_cast<std::uint8_t>(scalar);
    // Art's characters are nearly all from these blocks, and the map's lookup took a quarter of a scroll-back's time.
    for (const BlockBytes& block : kBlockBytes)
        if (scalar >= block.first && scalar - block.first < 256) {
            const std::uint8_t byte = block.bytes[scalar - block.first];
            return byte != 0 ? std::optional<std::uint8_t>(byte) : std::nullopt;
        }
    const auto& map = reverse_map();
    if (auto it = map.find(scalar); it != map.end()) return it->second;
    return std::nullopt;
}

std::string cp437_to_utf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() * 2);
    for (char b : cp437)
        append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(b)));
    return out;
}

std::string utf8_to_cp437(std::string_view utf8, char replacement) {
    std::string out;
    while (!utf8.empty()) {
        auto scalar = next_utf8(utf8);
        auto byte = scalar ? unicode_to_cp437(*scalar) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : replacement;
    }
    return out;
}

} // namespace vok
