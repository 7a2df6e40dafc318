// libpulse-simple through dlopen: the few declarations of its stable C
// interface that a playback stream needs are repeated here, so building needs
// no development package and running needs no library.
#include "sound/audio_output.h"

#include <cerrno>
#include <cstddef>
#include <dlfcn.h>

namespace vok {
namespace {

struct pa_simple;

// The library's sample spec and buffer attributes, field for field.
struct PaSampleSpec {
    int format;
    std::uint32_t rate;
    std::uint8_t channels;
};

struct PaBufferAttr {
    std::uint32_t maxlength;
    std::uint32_t tlength;
    std::uint32_t prebuf;
    std::uint32_t minreq;
    std::uint32_t fragsize;
};

constexpr int kPaSampleS16le = 3;
constexpr int kPaStreamPlayback = 1;
constexpr std::uint32_t kPaDefault = static_cast<std::uint32_t>(-1);

struct PulseSimple {
    pa_simple* (*create)(const char* server, const char* name, int dir, const char* dev, const char* stream_name,
                         const PaSampleSpec* ss, const void* map, const PaBufferAttr* attr, int* error) = nullptr;
    void (*destroy)(pa_simple* s) = nullptr;
    int (*write)(pa_simple* s, const void* data, std::size_t bytes, int* error) = nullptr;
    int (*flush)(pa_simple* s, int* error) = nullptr;
    int (*drain)(pa_simple* s, int* error) = nullptr;
};

// Loaded once and kept: unloading a library that ran threads of its own is
// not worth the risk for a few kilobytes.
const PulseSimple* pulse_simple() {
    static const PulseSimple* const api = []() -> const PulseSimple* {
        void* lib = ::dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) return nullptr;
        static PulseSimple found;
        found.create = reinterpret_cast<decltype(found.create)>(::dlsym(lib, "pa_simple_new"));
        found.destroy = reinterpret_cast<decltype(found.destroy)>(::dlsym(lib, "pa_simple_free"));
        found.write = reinterpret_cast<decltype(found.write)>(::dlsym(lib, "pa_simple_write"));
        found.flush = reinterpret_cast<decltype(found.flush)>(::dlsym(lib, "pa_simple_flush"));
        found.drain = reinterpret_cast<decltype(found.drain)>(::dlsym(lib, "pa_simple_drain"));
        if (!found.create || !found.destroy || !found.write || !found.flush || !found.drain) return nullptr;
        return &found;
    }();
    return api;
}

class PulseOutput : public AudioOutput {
public:
    PulseOutput(const PulseSimple& api, pa_simple* stream) : api_(api), stream_(stream) {}
    ~PulseOutput() override { api_.destroy(stream_); }
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    bool write(std::span<const std::int16_t> samples) override {
        if (broken_) return false;
        int error = 0;
        broken_ = api_.write(stream_, samples.data(), samples.size_bytes(), &error) < 0;
        return !broken_;
    }

    void flush() override {
        int error = 0;
        if (!broken_) api_.flush(stream_, &error);
    }

    void drain() override {
        int error = 0;
        if (!broken_) api_.drain(stream_, &error);
    }

private:
    const PulseSimple& api_;
    pa_simple* stream_;
    bool broken_ = false;
};

} // namespace

std::unique_ptr<AudioOutput> open_pulse_output(const AudioFormat& format) {
    const PulseSimple* api = pulse_simple();
    if (api == nullptr) return nullptr;
    const PaSampleSpec spec{kPaSampleS16le, static_cast<std::uint32_t>(format.rate), 1};
    const auto bytes = static_cast<std::uint32_t>(format.lead_samples * 2);
    // The lead is the whole latency: the server splits it between the sink's
    // own buffer and the stream's, and asks for more in small steps.
    const PaBufferAttr attr{kPaDefault, bytes, kPaDefault, bytes / 8, kPaDefault};
    int error = 0;
    pa_simple* stream = api->create(nullptr, program_invocation_short_name, kPaStreamPlayback, nullptr, "speaker",
                                    &spec, nullptr, &attr, &error);
    if (stream == nullptr) return nullptr;
    return std::make_unique<PulseOutput>(*api, stream);
}

} // namespace vok
