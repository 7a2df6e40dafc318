// TundraDraw: a table of the command bytes and what each takes and does; every
// other byte is a character drawn in the current colours.
#include "art_loaders.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace vok {
namespace {

constexpr std::size_t kHeaderBytes = 9;

// Most significant byte first. The caller must have checked that four bytes are there from `at`.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// A colour word holds 0x00RRGGBB.
ExactColour colour_at(std::span<const std::uint8_t> b, std::size_t at) {
    const std::uint32_t v = be32(b, at);
    return ExactColour::of_rgb(
        {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

struct Command {
    std::uint8_t byte;
    bool position, glyph, foreground, background;
    // The flags add up as 0 or 1: command 2 takes 1 + 4 = 5 bytes, command 6 takes 1 + 4 * 2 = 9,
    // and a position takes two 4-byte words.
    std::size_t operand_bytes() const { return position ? 8 : (glyph ? 1 : 0) + 4 * (foreground + background); }
};
constexpr Command kCommands[] = {
    {1, true, false, false, false},
    {2, false, true, true, false},
    {4, false, true, false, true},
    {6, false, true, true, true},
};

// No match means that the byte is itself a character to draw, not an error.
std::optional<Command> command_of(std::uint8_t byte) {
    for (const auto& c : kCommands)
        if (c.byte == byte) return c;
    return std::nullopt;
}

} // namespace

ArtLoad load_tundra(std::span<const std::uint8_t> art, int width, const ByteCharacters& characters) {
    if (art.size() < kHeaderBytes || art[0] != 0x18 ||
        std::string_view(reinterpret_cast<const char*>(art.data()) + 1, 8) != "TUNDRA24")
        return {{}, "not a TundraDraw header"};
    ArtLoad load;
    CellCursor cursor(std::clamp(width, 1, kArtMaxWidth));
    ArtCell pen; // light grey on black until the first colour command
    for (std::size_t i = kHeaderBytes; i < art.size();) {
        const auto command = command_of(art[i]);
        if (!command) {
            pen.ch = characters[art[i++]];
            // When the cursor refuses a cell the loop ends, but the image is still finished below
            // with what was placed.
            if (!cursor.put(pen)) break;
            continue;
        }
        // A command cut short by the end of the data stops the drawing and keeps the cells so far.
        // The test must come before the operands are read, as be32 does not check.
        if (i + 1 + command->operand_bytes() > art.size()) break;
        std::size_t at = i + 1;
        // Set to the next command before the operands are read, so both the early `continue` and
        // the normal path go on from the right byte.
        i = at + command->operand_bytes();
        if (command->position) {
            cursor.move_to(be32(art, at), be32(art, at + 4));
            continue;
        }
        pen.ch = characters[art[at++]];
        // Operands come as character, foreground, background. `at` moves past the foreground only
        // when there is one, so command 4 finds its background right after the character. A colour
        // that the command leaves out stays as the pen had it.
        if (command->foreground) {
            pen.fg = colour_at(art, at);
            at += 4;
        }
        if (command->background) pen.bg = colour_at(art, at);
        if (!cursor.put(pen)) break;
    }
    cursor.finish(load.image);
    load.image.ice_colours = true;
    return load;
}

} // namespace vok
