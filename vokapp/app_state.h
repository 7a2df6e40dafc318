// The state of one run of the generator: the console it draws on, the palette
// fader with its saved palette, and the answer sheet. Created once at start-up;
// every screen works on this one instance.
#pragma once

#include "answer_sheet.h"
#include "console.h"
#include "palette_fader.h"

namespace vok {

struct AppState {
    explicit AppState(Console& c) : console(c), fader(c) {}

    Console& console;
    PaletteFader fader;
    AnswerSheet sheet;
};

} // namespace vok
