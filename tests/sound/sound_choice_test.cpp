// The words of the sound choice, as the option and VOK_SOUND take them.
#include "sound/sound_choice.h"

#include <gtest/gtest.h>

using namespace vok;

TEST(SoundChoice, ExactWordsOnly) {
    EXPECT_EQ(parse_sound_choice("tone"), SoundChoice::tone);
    EXPECT_EQ(parse_sound_choice("bell"), SoundChoice::bell);
    EXPECT_EQ(parse_sound_choice("off"), SoundChoice::off);
    for (const char* text : {"", "Tone", "OFF", " bell", "bell ", "tones", "on", "auto"})
        EXPECT_EQ(parse_sound_choice(text), std::nullopt) << '"' << text << '"';
}
