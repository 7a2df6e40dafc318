// The player's thread: idle until a tone starts; then it starts the line at
// the tone's time, writes the lead of silence and, every few milliseconds,
// the samples up to the present. After the speaker has been silent for a
// while it stops writing, and the server's stream runs dry until the next tone.
#include "sound/tone_player.h"
#include "signal_hold.h"

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <vector>

namespace vok {
namespace {

constexpr int kLeadSamples = TonePlayer::kRate * TonePlayer::kLeadMs / 1000;
constexpr int kGiveUpSamples = TonePlayer::kRate * TonePlayer::kGiveUpMs / 1000;
constexpr auto kStep = std::chrono::milliseconds(5);
// Silence kept on the line after a tone: longer than the lead, so the tone's
// last samples are played, and long enough to keep quick beeps on one line.
constexpr std::int64_t kTailSamples = TonePlayer::kRate;
// Closing waits this long for the thread to flush; a server that hangs
// does not hold the program's end.
constexpr auto kCloseWait = std::chrono::milliseconds(300);

struct Change {
    ToneClock::time_point at;
    std::uint16_t divisor;
};

bool write_lead(AudioOutput& output) {
    static const std::vector<std::int16_t> lead(kLeadSamples, 0);
    return output.write(lead);
}

} // namespace

struct TonePlayer::Shared {
    enum class Status { opening, open, failed };
    std::mutex mutex;
    std::condition_variable wake;    // to the thread: changes or stop
    std::condition_variable settled; // from the thread: status or finished
    Status status = Status::opening;
    bool stop = false;
    bool finished = false;
    std::vector<Change> changes;
};

TonePlayer::TonePlayer(AudioOpener open) : shared_(std::make_shared<Shared>()) {
    // The thread, and the sound library's threads it starts, inherit the held mask.
    SignalHold hold(SignalHold::all());
    thread_ = std::thread(run, shared_, std::move(open));
}

TonePlayer::~TonePlayer() {
    std::unique_lock lock(shared_->mutex);
    shared_->stop = true;
    shared_->wake.notify_all();
    // A thread still waiting for the server to answer is left to finish alone.
    const bool done = shared_->status != Shared::Status::opening &&
                      shared_->settled.wait_for(lock, kCloseWait, [&] { return shared_->finished; });
    lock.unlock();
    if (done)
        thread_.join();
    else
        thread_.detach();
}

bool TonePlayer::wait_ready(ToneClock::time_point until) {
    std::unique_lock lock(shared_->mutex);
    shared_->settled.wait_until(lock, until, [&] { return shared_->status != Shared::Status::opening; });
    return shared_->status == Shared::Status::open;
}

bool TonePlayer::working() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->status != Shared::Status::failed;
}

void TonePlayer::tone_on(std::uint16_t divisor) { change(divisor); }

void TonePlayer::tone_off() { change(0); }

void TonePlayer::change(std::uint16_t divisor) {
    const ToneClock::time_point now = ToneClock::now();
    std::lock_guard lock(shared_->mutex);
    shared_->changes.push_back({now, divisor});
    shared_->wake.notify_all();
}

void TonePlayer::run(std::shared_ptr<Shared> shared, AudioOpener open) {
    std::unique_ptr<AudioOutput> output = open(AudioFormat{kRate, kLeadSamples});
    const auto finish = [&](Shared::Status status) {
        std::lock_guard lock(shared->mutex);
        if (status != Shared::Status::open) shared->status = status;
        shared->finished = true;
        shared->settled.notify_all();
    };
    {
        std::lock_guard lock(shared->mutex);
        shared->status = output ? Shared::Status::open : Shared::Status::failed;
        shared->settled.notify_all();
    }
    if (!output) return finish(Shared::Status::failed);

    ToneTimeline line(kRate, kLevel);
    bool running = false;
    std::vector<Change> changes;
    for (;;) {
        bool stopping = false;
        {
            std::unique_lock lock(shared->mutex);
            const auto ready = [&] { return shared->stop || !shared->changes.empty(); };
            if (running)
                shared->wake.wait_for(lock, kStep, ready);
            else
                shared->wake.wait(lock, ready);
            stopping = shared->stop;
            changes.swap(shared->changes);
        }
        for (const Change& c : changes) {
            if (!running && c.divisor == 0) continue;
            if (!running) {
                line.start(c.at);
                if (!write_lead(*output)) return finish(Shared::Status::failed);
                running = true;
            }
            line.change(c.at, c.divisor);
        }
        changes.clear();
        // Up to the present, also at the end: the line is the program's own
        // until its last moment.
        if (running && !write_due(line, *output, line.due(ToneClock::now()))) return finish(Shared::Status::failed);
        if (stopping) break;
        if (running && line.silent_samples() >= kTailSamples) running = false;
    }
    // A tone that ended just before the program is heard whole.
    if (running) output->drain();
    output.reset();
    finish(Shared::Status::open);
}

bool TonePlayer::write_due(ToneTimeline& line, AudioOutput& output, std::int64_t due) {
    if (due > kGiveUpSamples) {
        // The server ran dry long ago: the line goes on after a fresh lead rather than late.
        line.skip(due);
        output.flush();
        return write_lead(output);
    }
    // The server may have run dry already; keeping a lead's worth of what is
    // due fills it again, and the silence before that is not missed.
    if (due > kLeadSamples) due -= line.skip_silence(due - kLeadSamples);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(due));
    line.render(samples);
    return samples.empty() || output.write(samples);
}

} // namespace vok
