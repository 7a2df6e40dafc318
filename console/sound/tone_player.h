// The speaker as a sound: a thread of its own opens the audio output and
// writes the tone line to it as time passes, a short lead ahead of the
// server, so that starting or stopping a tone only records the change and
// returns. The thread holds every signal blocked: signals stay with the
// program's own thread, and a process that ends takes its stream with it,
// after what it played up to its end has been heard.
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
    // Behind by more than this, the program was stopped (or the server held
    // a write), not merely busy: what was missed is dropped.
    static constexpr int kGiveUpMs = 500;

    explicit TonePlayer(AudioOpener open = open_pulse_output);
    // Writes the line up to now, waits for the server to play it (a lead at
    // most) and closes the output.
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

    // One wake-up of the thread: writes the `due` samples of the line that
    // lie between what was written and the present. Behind by more than the
    // lead (a busy machine woke the thread late) it drops the silence among
    // them to catch up, but writes every sample of a tone, late rather than
    // cut short; behind by more than kGiveUpMs it drops them all and starts
    // again after a fresh lead. False once the output broke.
    static bool write_due(ToneTimeline& line, AudioOutput& output, std::int64_t due);

private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared, AudioOpener open);
    void change(std::uint16_t divisor);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

} // namespace vok
