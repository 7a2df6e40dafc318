// The speaker as a sound: a thread of its own opens the audio output and
// writes the tone line to it as time passes, a short lead ahead of the
// server, so that starting or stopping a tone only records the change and
// returns. The thread holds every signal blocked: signals stay with the
// program's own thread, and a process that ends takes its stream with it.
#pragma once

#include "sound/audio_output.h"
#include "sound/tone_timeline.h"

#include <cstdint>
#include <memory>
#include <thread>

namespace vok {

class TonePlayer {
public:
    // The samples per second, the lead of silence written ahead of a tone
    // (the latency, and what the server's buffer holds) and the wave's level.
    static constexpr int kRate = 48000;
    static constexpr int kLeadMs = 40;
    static constexpr std::int16_t kLevel = 5000; // about 16 dB below full scale

    explicit TonePlayer(AudioOpener open = open_pulse_output);
    // Silences the output at once and closes it.
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    // Waits until the output is open or failed to open, but not past `until`;
    // true when it is open and working.
    bool wait_ready(ToneClock::time_point until);
    // False once the output failed to open or broke.
    bool working() const;

    void tone_on(std::uint16_t divisor);
    void tone_off();

private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared, AudioOpener open);
    void change(std::uint16_t divisor);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

} // namespace vok
