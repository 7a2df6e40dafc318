/*
 * Settles on one output at construction, then turns tone changes into player calls or a request to
 * ring the bell. A new divisor goes through output(), which can drop from tone to bell for good,
 * while the remembered divisor filters out repeats.
 */
#include "sound/speaker.h"

#include <cstdlib>
#include <string_view>

namespace vok {
namespace {

bool is_set(const Speaker::Environment& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
}

SoundChoice resolve(std::optional<SoundChoice> asked, const Speaker::Environment& environment) {
    if (!asked) {
        const char* value = environment("VOK_SOUND");
        // An unset or unrecognised value leaves no choice, so the session check below decides.
        asked = parse_sound_choice(value != nullptr ? value : "");
    }
    if (asked) return *asked;
    return is_set(environment, "SSH_CONNECTION") || is_set(environment, "SSH_TTY") ? SoundChoice::bell
                                                                                   : SoundChoice::tone;
}

} // namespace

Speaker::Speaker(std::optional<SoundChoice> asked, Environment environment, AudioOpener open)
    : output_(resolve(asked, environment)), answer_by_(ToneClock::now() + kAnswerWait) {
    // player_ is non-null exactly while output_ is tone; output() changes both together.
    if (output_ == SoundChoice::tone) player_ = std::make_unique<TonePlayer>(std::move(open));
}

SoundChoice Speaker::output() {
    // The deadline is fixed at construction, so later calls do not wait afresh.
    if (output_ == SoundChoice::tone && !(player_->wait_ready(answer_by_) && player_->working())) {
        player_.reset();
        output_ = SoundChoice::bell;
    }
    return output_;
}

bool Speaker::tone_on(std::uint16_t divisor) {
    if (divisor == divisor_) return false;
    divisor_ = divisor;
    switch (output()) {
    case SoundChoice::tone: player_->tone_on(divisor); return false;
    case SoundChoice::bell: return true;
    case SoundChoice::off: return false;
    }
    return false;
}

void Speaker::tone_off() {
    // Returning before output() spares a needless wait for the server.
    if (divisor_ == 0) return;
    divisor_ = 0;
    if (output() == SoundChoice::tone) player_->tone_off();
}

bool Speaker::bell() { return output_ != SoundChoice::off; }

} // namespace vok
