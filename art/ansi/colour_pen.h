// The terminal's pen: turns colours into SGR text at one colour depth and
// remembers the colours the terminal currently draws with, so each change
// sends only what differs (foreground, background and blink in one sequence).
// A colour that does not matter for the glyph drawn next (the foreground of a
// space, the background of a full block) is left as the terminal has it.
//
//     ColourPen pen(ColourDepth::indexed256);
//     std::string out;
//     pen.set(out, pen.code(Rgb8{255, 255, 85}), pen.code(Rgb8{0, 0, 170}), false);
//     pen.set(out, kAnyColour, pen.code(Rgb8{0, 0, 170}), false); // a space: sends nothing
//     pen.reset(out);                                                // SGR 0
#pragma once

#include "cell_look.h"
#include "colour.h"

#include <array>
#include <cstdint>
#include <string>

namespace vok {

// A colour as the terminal takes it at one depth: 0xRRGGBB (direct), an index
// 16-255 (indexed256), or an ANSI colour number 0-15 (basic16).
using ColourCode = std::uint32_t;
// Asked for: the glyph does not show this colour, so any will do.
inline constexpr ColourCode kAnyColour = 0xFFFFFFFF;
// Held by the pen: the terminal's default colour (after SGR 0).
inline constexpr ColourCode kDefaultColour = 0xFFFFFFFE;
// Held by the pen: what the terminal draws with is not known.
inline constexpr ColourCode kUnknownColour = 0xFFFFFFFD;

// Appends v in decimal, as control sequences spell their parameters.
void append_number(std::string& out, unsigned v);

// The nearest entry of the 6x6x6 cube (16-231) or the grey ramp (232-255),
// by colour_distance between the nearest cube colour and the nearest grey.
std::uint8_t nearest_indexed256(Rgb8 c);
// The basic colour (0-15) that shows c on a terminal with this palette. The
// colour is first matched as a shade of one palette entry (c at most as bright
// as the entry, in its hue), then shown as that entry, its darker counterpart
// (bright 9-15 to 1-7, white 7 to dark grey 8) or black, whichever is nearest
// in brightness: a colour fading to black stays in its own hue.
std::uint8_t nearest_basic16(Rgb8 c, const std::array<Rgb8, 16>& palette = kVgaBasicPalette);
// The basic colour for a foreground c drawn on the background `on`: the
// nearest one, unless that is the background's own while the two colours are
// clearly apart in brightness (a palette lighter or darker than the VGA's can
// fold dark grey and light grey into one entry). Then it is the shade of c's
// hue nearest to c on c's side of the background, where there is one, so text
// stays readable and keeps its hue.
std::uint8_t contrasting_basic16(Rgb8 c, Rgb8 on, const std::array<Rgb8, 16>& palette = kVgaBasicPalette);

class ColourPen {
public:
    explicit ColourPen(ColourDepth depth) : depth_(depth) {}

    ColourDepth depth() const { return depth_; }
    // The 16 colours the terminal shows for ANSI colours 0-15 (the VGA ones
    // until told otherwise); basic16 codes are matched against them.
    void set_basic_palette(const std::array<Rgb8, 16>& palette) { palette_ = palette; }
    const std::array<Rgb8, 16>& basic_palette() const { return palette_; }

    // The code of a colour at this depth.
    ColourCode code(Rgb8 c) const;
    ColourCode code(Rgb6 c) const { return code(to_rgb8(c)); }
    // The code of a foreground colour drawn on the background `on`: at 16
    // colours the contrasting one (contrasting_basic16), else code(c).
    ColourCode code_on(Rgb8 c, Rgb8 on) const;
    // The code of one layer of a cell: its exact colour where it has one (a
    // 256-colour index above 15 as itself), else `attr_code`, the code of the
    // attribute's colour. At 16 colours an exact colour is shown as its
    // stand-in, the attribute's colour: the nearest of the 16.
    ColourCode layer_code(const ExactColour& exact, ColourCode attr_code) const {
        return !exact.exact() || depth_ == ColourDepth::basic16 ? attr_code : exact_code(exact);
    }

    // Appends the shortest SGR that makes the terminal draw with these colours
    // and blink; nothing when it already does. kAnyColour leaves a colour as
    // it is; a foreground of kAnyColour leaves blink as it is too (blink shows
    // only in the foreground).
    void set(std::string& out, ColourCode fg, ColourCode bg, bool blink);
    // The same written at `out`, which has room for kLongestSet bytes; returns
    // the end of what it wrote.
    static constexpr std::size_t kLongestSet = 48; // ESC [ 25 ; 38;2;r;g;b ; 48;2;r;g;b m
    char* put(char* out, ColourCode fg, ColourCode bg, bool blink) {
        return draws(fg, bg, blink) ? out : put_change(out, fg, bg, blink);
    }
    // True when set() with these would send nothing.
    bool draws(ColourCode fg, ColourCode bg, bool blink) const {
        if (fg != kAnyColour && (fg != fg_ || static_cast<int>(blink) != blink_)) return false;
        return bg == kAnyColour || bg == bg_;
    }
    // Appends SGR 0: the terminal's default colours, blink off.
    void reset(std::string& out);
    // The same written at `out`, which has room for kResetBytes; returns the end.
    static constexpr std::size_t kResetBytes = 4;
    char* put_reset(char* out);
    // Forgets what the terminal draws with (after bytes the pen did not write):
    // the next set() sends every colour it cares about.
    void forget();

    // What the terminal draws with: a code, kDefaultColour or kUnknownColour.
    ColourCode fg() const { return fg_; }
    ColourCode bg() const { return bg_; }
    // -1 when not known.
    int blink() const { return blink_; }

private:
    ColourCode exact_code(const ExactColour& exact) const;
    char* put_change(char* out, ColourCode fg, ColourCode bg, bool blink);

    ColourDepth depth_;
    std::array<Rgb8, 16> palette_ = kVgaBasicPalette;
    ColourCode fg_ = kUnknownColour, bg_ = kUnknownColour;
    int blink_ = -1;
};

} // namespace vok
