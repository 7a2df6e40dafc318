// The speaker on a real terminal, for the sound tests: keys play tones.
//   tone_demo [--sound tone|bell|off]
// p: the warning beep (220 Hz, 200 ms), 300 ms of silence, then 660 Hz for
// 150 ms; b: writes a BEL; h: a 440 Hz tone that stays on; q: ends at once,
// with a tone still on if one is. Each key's work done, "ready N" shows the
// count of keys handled; after p, "played A B C" the milliseconds that the
// first tone, the time from its start to the second's and the second tone
// really took (a busy machine makes the delays longer).
#include "console.h"
#include "program_main.h"
#include "sound/sound_choice.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    std::optional<vok::SoundChoice> sound;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--sound" && i + 1 < argc) {
            sound = vok::parse_sound_choice(argv[++i]);
            if (!sound) {
                std::fprintf(stderr, "tone_demo: --sound takes tone, bell or off\n");
                return 2;
            }
        }
    }
    return vok::run_on_terminal(
        [](vok::Console& con) {
            con.write_line("Tone demo: p plays, b rings, h holds, q ends");
            for (int handled = 1;; ++handled) {
                switch (con.read_key()) {
                case 'p': {
                    using Clock = std::chrono::steady_clock;
                    const auto ms = [](Clock::duration d) {
                        return std::chrono::duration<double, std::milli>(d).count();
                    };
                    const Clock::time_point first = Clock::now();
                    con.sound(220);
                    con.delay_ms(200);
                    con.no_sound();
                    const Clock::time_point first_off = Clock::now();
                    con.delay_ms(300);
                    const Clock::time_point second = Clock::now();
                    con.sound(660);
                    con.delay_ms(150);
                    con.no_sound();
                    const Clock::time_point second_off = Clock::now();
                    char played[80];
                    std::snprintf(played, sizeof played, "played %.1f %.1f %.1f", ms(first_off - first),
                                  ms(second - first), ms(second_off - second));
                    con.write_line(played);
                    break;
                }
                case 'b': con.write_char(7); break;
                case 'h': con.sound(440); break;
                case 'q': con.end_program(0);
                }
                con.write_line("ready " + std::to_string(handled));
            }
        },
        sound);
}
