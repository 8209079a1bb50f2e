#pragma once

// The sound of vorlen-view: SDL's audio output playing the mix of the simulated audio engine,
// the same mix that vorlen-play --audio writes to a file. The session hands over each frame's
// share (1/60 s of sound for each 1/60 s step), so the sound keeps step with the director.
// Without an audio device (or with SDL's audio unavailable) nothing is played.
//
// Decisions:
//  - 16-bit stereo at the mix's rate (engine::kAudioMixRate); samples beyond -1..1 are clipped.
//  - At most kQueuedSecondsMax of sound waits in the device's queue: when the frames run ahead
//    of the device (a stalled sound server), the queued sound is dropped rather than letting
//    the delay grow.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlen::tools {

class ViewAudio {
public:
    static constexpr double kQueuedSecondsMax = 0.25;

    ViewAudio() = default;
    ~ViewAudio();
    ViewAudio(const ViewAudio&) = delete;
    ViewAudio& operator=(const ViewAudio&) = delete;

    // Opens the default output device. False with the reason when there is none.
    bool open(std::string* reason);
    bool isOpen() const { return m_device != 0; }
    // Queues interleaved stereo float samples (frames of two).
    void play(const float* samples, std::size_t frames);
    void close();

    // The 16-bit sample of a float sample, clipped.
    static std::int16_t toSample(float value);

private:
    bool openDevice(std::string* reason);

    std::uint32_t m_device = 0;
    std::vector<std::int16_t> m_buffer;
};

} // namespace vorlen::tools
