// A playback stream of a sound server: mono signed 16-bit samples at a fixed
// rate, queued by blocking writes. The real one comes from libpulse-simple,
// loaded at run time so that the programs start where it is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace vok {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Queues the samples, waiting while the server's buffer is full. False
    // when the stream broke (the server went away); it stays broken.
    virtual bool write(std::span<const std::int16_t> samples) = 0;
    // Drops every queued sample the server has not played yet.
    virtual void flush() = 0;
    // Waits until the server has played every queued sample.
    virtual void drain() = 0;
};

struct AudioFormat {
    int rate = 48000;
    // The samples the player keeps queued ahead of the server, which waits
    // for that many before it plays. Small, so that a tone stops promptly.
    int lead_samples = 1920;
};

// Opens a stream, or gives nullptr when there is no library or no server.
using AudioOpener = std::function<std::unique_ptr<AudioOutput>(const AudioFormat&)>;

// Through libpulse-simple.so.0 to the session's server (PulseAudio, or
// PipeWire's PulseAudio service). Blocks until the server answered.
std::unique_ptr<AudioOutput> open_pulse_output(const AudioFormat& format);

} // namespace vok
