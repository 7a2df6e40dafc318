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
    std::vector<std::int16_t> samples;
    const std::vector<std::int16_t> lead(kLeadSamples, 0);
    for (;;) {
        {
            std::unique_lock lock(shared->mutex);
            const auto ready = [&] { return shared->stop || !shared->changes.empty(); };
            if (running)
                shared->wake.wait_for(lock, kStep, ready);
            else
                shared->wake.wait(lock, ready);
            if (shared->stop) break;
            changes.swap(shared->changes);
        }
        for (const Change& c : changes) {
            if (!running && c.divisor == 0) continue;
            if (!running) {
                line.start(c.at);
                if (!output->write(lead)) return finish(Shared::Status::failed);
                running = true;
            }
            line.change(c.at, c.divisor);
        }
        changes.clear();
        if (!running) continue;

        std::int64_t due = line.due(ToneClock::now());
        // Fallen behind by more than the lead (the process was stopped, or the
        // server held a write): the server ran dry, so the missed part and
        // what is left of the old queue are dropped, and the line goes on
        // after a fresh lead rather than late.
        if (due > kLeadSamples) {
            line.skip(due);
            due = 0;
            output->flush();
            if (!output->write(lead)) return finish(Shared::Status::failed);
        }
        samples.resize(static_cast<std::size_t>(due));
        line.render(samples);
        if (!samples.empty() && !output->write(samples)) return finish(Shared::Status::failed);
        if (line.silent_samples() >= kTailSamples) running = false;
    }
    output->flush();
    output.reset();
    finish(Shared::Status::open);
}

} // namespace vok
