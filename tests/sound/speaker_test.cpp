// Where tones go, from the option, VOK_SOUND, a remote session and whether a
// sound server answers; and how often the terminal bell rings for them. The
// server is a fake output, so no sound server is needed.
#include "sound/speaker.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>

using namespace vok;

namespace {

// Each server serves one speaker: both promises can be set only once, so a second output on the
// same server would throw. It must outlive the output and the opener, which hold references to it.
// The counters are plain, not atomic, though the player's thread writes them, so tests read them
// once the output is gone.
struct FakeServer {
    bool answers = true;
    bool breaks = false; // every write fails
    int opened = 0;
    long samples = 0;
    int flushes = 0;
    int drains = 0;
    std::promise<void> first_write;
    std::promise<void> closed;
};

class FakeOutput : public AudioOutput {
public:
    explicit FakeOutput(FakeServer& server) : server_(server) {}
    ~FakeOutput() override { server_.closed.set_value(); }
    bool write(std::span<const std::int16_t> samples) override {
        // Tested before the count grows, so only the first write sets the promise. It fires before
        // the samples are added: a test woken by it can't rely on the count yet.
        if (server_.samples == 0) server_.first_write.set_value();
        server_.samples += static_cast<long>(samples.size());
        return !server_.breaks;
    }
    void flush() override { ++server_.flushes; }
    void drain() override { ++server_.drains; }

private:
    FakeServer& server_;
};

AudioOpener opener(FakeServer& server) {
    return [&server](const AudioFormat&) -> std::unique_ptr<AudioOutput> {
        // Counted before the answer is known, so a refused attempt shows as 1 as well.
        ++server.opened;
        if (!server.answers) return nullptr;
        return std::make_unique<FakeOutput>(server);
    };
}

using Env = std::map<std::string, std::string>;

Speaker::Environment environment(const Env& env) {
    // The map is captured by copy, so the returned pointers stay valid while the function lives,
    // even when the caller passed a temporary.
    return [env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
}

// Two tones of the warning beep, one pitch change and a BEL; returns the
// count of bells rung.
int play(Speaker& speaker) {
    // With the bell as output this gives 4: one for the first 5423, none for its repeat, one for
    // 5423 after the pause, one for the change to 1807 without a pause, and one for the BEL. With
    // a tone output only the BEL counts, giving 1; with sound off, 0.
    int bells = 0;
    bells += speaker.tone_on(5423);
    bells += speaker.tone_on(5423); // the same tone again: already on
    speaker.tone_off();
    speaker.tone_off();
    bells += speaker.tone_on(5423);
    bells += speaker.tone_on(1807);
    speaker.tone_off();
    bells += speaker.bell();
    return bells;
}

} // namespace

TEST(Speaker, ChoiceFromOptionEnvironmentRemoteSessionAndServer) {
    struct Case {
        const char* name;
        std::optional<SoundChoice> asked;
        Env env;
        bool server;
        SoundChoice output;
        int opened; // times the server was asked
        int bells;  // three tones and a BEL
    };
    const Case cases[] = {
        {"automatic, server", std::nullopt, {}, true, SoundChoice::tone, 1, 1},
        {"automatic, no server", std::nullopt, {}, false, SoundChoice::bell, 1, 4},
        {"automatic, SSH_CONNECTION",
         std::nullopt,
         {{"SSH_CONNECTION", "10.0.0.2 5022 10.0.0.1 22"}},
         true,
         SoundChoice::bell,
         0,
         4},
        {"automatic, SSH_TTY", std::nullopt, {{"SSH_TTY", "/dev/pts/3"}}, true, SoundChoice::bell, 0, 4},
        {"empty variables are unset",
         std::nullopt,
         {{"SSH_TTY", ""}, {"VOK_SOUND", ""}},
         true,
         SoundChoice::tone,
         1,
         1},
        {"VOK_SOUND unknown: automatic", std::nullopt, {{"VOK_SOUND", "loud"}}, true, SoundChoice::tone, 1, 1},
        {"VOK_SOUND=bell", std::nullopt, {{"VOK_SOUND", "bell"}}, true, SoundChoice::bell, 0, 4},
        {"VOK_SOUND=off", std::nullopt, {{"VOK_SOUND", "off"}}, true, SoundChoice::off, 0, 0},
        {"VOK_SOUND=tone, remote",
         std::nullopt,
         {{"VOK_SOUND", "tone"}, {"SSH_TTY", "/dev/pts/3"}},
         true,
         SoundChoice::tone,
         1,
         1},
        {"VOK_SOUND=tone, no server", std::nullopt, {{"VOK_SOUND", "tone"}}, false, SoundChoice::bell, 1, 4},
        {"option over VOK_SOUND", SoundChoice::bell, {{"VOK_SOUND", "tone"}}, true, SoundChoice::bell, 0, 4},
        {"option tone over VOK_SOUND=off", SoundChoice::tone, {{"VOK_SOUND", "off"}}, true, SoundChoice::tone, 1, 1},
        {"option off", SoundChoice::off, {}, true, SoundChoice::off, 0, 0},
        {"option tone, no server", SoundChoice::tone, {}, false, SoundChoice::bell, 1, 4},
    };
    for (const Case& c : cases) {
        FakeServer server;
        server.answers = c.server;
        int bells = 0;
        {
            // The inner scope ends the speaker, and with it any output, before the server's
            // counter is read and the server itself goes.
            Speaker speaker(c.asked, environment(c.env), opener(server));
            EXPECT_EQ(speaker.output(), c.output) << c.name;
            bells = play(speaker);
        }
        EXPECT_EQ(server.opened, c.opened) << c.name;
        EXPECT_EQ(bells, c.bells) << c.name;
    }
}

TEST(Speaker, TonesReachTheServerAndTheStreamClosesWithTheSpeaker) {
    FakeServer server;
    auto wrote = server.first_write.get_future();
    auto closed = server.closed.get_future();
    {
        Speaker speaker(std::nullopt, environment({}), opener(server));
        EXPECT_FALSE(speaker.tone_on(5423));
        // Keeps the tone on until the player's thread has delivered something; otherwise the
        // speaker could be told to stop before any write.
        wrote.wait();
        speaker.tone_off();
    }
    // A wait of zero: the output must already be destroyed when the speaker's destructor returns,
    // not some time later.
    EXPECT_EQ(closed.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_GE(server.samples, TonePlayer::kRate * TonePlayer::kLeadMs / 1000); // the lead of silence first
    // The end plays out what is queued: the tone's last samples are heard.
    EXPECT_EQ(server.drains, 1);
    EXPECT_EQ(server.flushes, 0);
}

TEST(Speaker, ServerThatGoesAwayLeavesTheBell) {
    FakeServer server;
    // Set before the speaker exists, since the player's thread reads it without a lock.
    server.breaks = true;
    auto closed = server.closed.get_future();
    Speaker speaker(std::nullopt, environment({}), opener(server));
    EXPECT_EQ(speaker.output(), SoundChoice::tone);
    EXPECT_FALSE(speaker.tone_on(5423)); // the first write fails on the player's thread
    // The output's destruction is the sign that the failed write has been dealt with; without this
    // wait the next tone could still be taken for the server.
    closed.wait();
    speaker.tone_off();
    EXPECT_TRUE(speaker.tone_on(5423));
    EXPECT_EQ(speaker.output(), SoundChoice::bell);
    // The tone is still on from the call before, so the bell does not ring twice for it.
    EXPECT_FALSE(speaker.tone_on(5423));
}
