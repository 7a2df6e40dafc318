// Where the program's tones and bells go. The choice comes from the program's
// option, else VOK_SOUND, else it is automatic: a tone through the sound
// server when one answers and the session is local, the terminal bell when the
// session is remote (SSH_CONNECTION or SSH_TTY set: a tone would sound on the
// far machine). A tone asked for where no server answers is the bell as well,
// and so is every tone after the server went away. The bell rings once for
// each new tone; "off" is silence, the bell of a written BEL included.
#pragma once

#include "sound/sound_choice.h"
#include "sound/tone_player.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace vok {

class Speaker {
public:
    using Environment = std::function<const char*(const char*)>;
    // How long after start a tone may wait for the server's first answer;
    // later, a server that has not answered counts as none.
    static constexpr auto kAnswerWait = std::chrono::milliseconds(500);

    // A tone player is started, and its server asked, only when tones may
    // go to it.
    explicit Speaker(
        std::optional<SoundChoice> asked,
        Environment environment = [](const char* name) -> const char* { return std::getenv(name); },
        AudioOpener open = open_pulse_output);

    // Where tones go now: tone, bell or off.
    SoundChoice output();
    // Each returns true when the terminal bell is to ring for it.
    bool tone_on(std::uint16_t divisor);
    bool bell();
    void tone_off();

private:
    SoundChoice output_;
    std::unique_ptr<TonePlayer> player_;
    ToneClock::time_point answer_by_;
    std::uint16_t divisor_ = 0;
};

} // namespace vok
