// The pen's SGR text and colour matching: only what changed is sent, colours a
// glyph does not show are left alone, and a 16-colour fade keeps its hue.
#include "colour_pen.h"

#include "xterm_palette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace vok;

namespace {

using test::kXtermPalette;

Rgb8 dimmed(Rgb8 c, int level) {
    return {static_cast<std::uint8_t>(c.r * level / 63), static_cast<std::uint8_t>(c.g * level / 63),
            static_cast<std::uint8_t>(c.b * level / 63)};
}

} // namespace

TEST(ColourPen, SendsOnlyWhatChangedInOneSequence) {
    struct Step {
        ColourCode fg, bg;
        bool blink;
        const char* sent;
    };
    ColourPen pen(ColourDepth::direct);
    const Step steps[] = {
        {0xFFFF55, 0x0000AA, false, "\x1b[25;38;2;255;255;85;48;2;0;0;170m"}, // nothing known yet
        {0xFFFF55, 0x0000AA, false, ""},
        {0x000000, 0x0000AA, false, "\x1b[38;2;0;0;0m"},
        {0x000000, 0x0000AA, true, "\x1b[5m"},
        {kAnyColour, 0x0000AA, false, ""}, // a space: neither foreground nor blink matter
        {kAnyColour, 0xAA0000, false, "\x1b[48;2;170;0;0m"},
        {0x00AA00, kAnyColour, true, "\x1b[38;2;0;170;0m"}, // a full block
        {0x00AA00, 0x0000AA, false, "\x1b[25;48;2;0;0;170m"},
        {kAnyColour, kAnyColour, false, ""},
    };
    for (const Step& s : steps) {
        std::string out;
        EXPECT_EQ(pen.draws(s.fg, s.bg, s.blink), std::string(s.sent).empty());
        pen.set(out, s.fg, s.bg, s.blink);
        EXPECT_EQ(out, s.sent);
    }
    std::string out;
    pen.reset(out);
    EXPECT_EQ(out, "\x1b[0m");
    EXPECT_EQ(pen.fg(), kDefaultColour);
    out.clear();
    pen.set(out, kAnyColour, 0x0000AA, true);
    EXPECT_EQ(out, "\x1b[48;2;0;0;170m") << "blink is known off after a reset";
    pen.forget();
    out.clear();
    pen.set(out, kAnyColour, 0x0000AA, false);
    EXPECT_EQ(out, "\x1b[48;2;0;0;170m");
}

TEST(ColourPen, CodesAtEachDepth) {
    ColourPen indexed(ColourDepth::indexed256), basic(ColourDepth::basic16);
    std::string out;
    indexed.set(out, indexed.code(Rgb8{255, 255, 255}), indexed.code(Rgb8{128, 128, 128}), false);
    EXPECT_EQ(out, "\x1b[25;38;5;231;48;5;244m") << "greys come from the ramp";
    out.clear();
    basic.set(out, basic.code(Rgb8{255, 255, 85}), basic.code(Rgb8{0, 0, 170}), false);
    basic.set(out, basic.code(Rgb8{85, 85, 85}), basic.code(Rgb8{85, 85, 255}), false);
    EXPECT_EQ(out, "\x1b[25;93;44m\x1b[90;104m");
}

TEST(Basic16, EveryVgaColourIsItselfOnAVgaPalette) {
    for (std::uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(nearest_basic16(kVgaBasicPalette[i]), i);
}

TEST(Basic16, AFadeDimsEachColourThroughShadesOfItsOwnHue) {
    for (const auto* palette : {&kVgaBasicPalette, &kXtermPalette}) {
        for (std::uint8_t colour = 1; colour < 16; ++colour) {
            const bool grey = colour == 7 || colour == 8 || colour == 15;
            const Rgb8 start = kVgaBasicPalette[colour];
            int last_brightness = 1 << 30;
            for (int level = 63; level >= 0; --level) {
                const std::uint8_t got = nearest_basic16(dimmed(start, level), *palette);
                if (grey)
                    EXPECT_TRUE(got == 0 || got == 7 || got == 8 || got == 15) << int{colour} << " at " << level;
                else
                    EXPECT_TRUE(got == 0 || (got & 7) == (colour & 7)) << int{colour} << " at " << level;
                const Rgb8 shown = (*palette)[got];
                const int brightness = 299 * shown.r + 587 * shown.g + 114 * shown.b;
                EXPECT_LE(brightness, last_brightness) << int{colour} << " brightens at " << level;
                last_brightness = brightness;
            }
            EXPECT_EQ(nearest_basic16(dimmed(start, 0), *palette), 0);
        }
    }
}

TEST(Basic16, MatchedAgainstTheTerminalsOwnColours) {
    // On xterm's palette VGA light grey is nearer its dark grey than its near-white 7.
    EXPECT_EQ(nearest_basic16(kVgaBasicPalette[7], kXtermPalette), 8);
    EXPECT_EQ(nearest_basic16(kVgaBasicPalette[9], kXtermPalette), 9);
    EXPECT_EQ(nearest_basic16(kVgaBasicPalette[3], kXtermPalette), 3) << "brown stays yellow, not red";
    ColourPen pen(ColourDepth::basic16);
    pen.set_basic_palette(kXtermPalette);
    EXPECT_EQ(pen.code(kVgaBasicPalette[7]), 8u);
}

TEST(Basic16, TextStaysApartFromItsGroundOnAnotherPalette) {
    // Dark grey and light grey both come nearest xterm's 8: dark grey text on a
    // light grey panel goes darker, to black, instead of vanishing.
    EXPECT_EQ(contrasting_basic16(kVgaBasicPalette[8], kVgaBasicPalette[7], kXtermPalette), 0);
    EXPECT_EQ(contrasting_basic16(kVgaBasicPalette[7], kVgaBasicPalette[8], kXtermPalette), 7);
    // Every pair of VGA colours clearly apart in brightness stays apart, and in its hue.
    auto grey = [](std::uint8_t c) { return c == 7 || c == 8 || c == 15; };
    auto brightness = [](Rgb8 c) { return 299 * c.r + 587 * c.g + 114 * c.b; };
    for (const auto* palette : {&kVgaBasicPalette, &kXtermPalette}) {
        for (std::uint8_t fg = 0; fg < 16; ++fg) {
            for (std::uint8_t bg = 0; bg < 16; ++bg) {
                SCOPED_TRACE(std::to_string(fg) + " on " + std::to_string(bg));
                const Rgb8 f = kVgaBasicPalette[fg], b = kVgaBasicPalette[bg];
                const std::uint8_t got = contrasting_basic16(f, b, *palette);
                const std::uint8_t near = nearest_basic16(f, *palette);
                EXPECT_TRUE(got == 0 || (grey(got) && grey(near)) || (got & 7) == (near & 7));
                if (std::abs(brightness(f) - brightness(b)) >= 40 * 1000) {
                    EXPECT_NE(got, nearest_basic16(b, *palette));
                }
            }
        }
    }
    // A fade takes both towards black; near the end they meet there.
    EXPECT_EQ(contrasting_basic16(dimmed(kVgaBasicPalette[8], 5), dimmed(kVgaBasicPalette[7], 5), kXtermPalette), 0);
}
