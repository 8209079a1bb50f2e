#pragma once

// Renders what the simulated audio engine plays as samples: stereo floats, interleaved left and
// right, at one sample rate.
//
// mix(out, frames) renders the window of frames / rate seconds that starts where every sound is
// now (the playing music and every effect that no pause holds, each from its own position, with
// the music volume or the effects volume) and moves nothing: the caller advances the engine by
// the same time afterwards. A run in simulated time calls framesFor(dt), mix, then
// SimAudio::advance(dt) once per frame; a live output does the same with the frames its device
// asks for. Calls come from the thread that drives the engine.
//
// Decisions:
//  - Each sound file is decoded once (DecodedSound, through FileUtils' search paths) and kept
//    while it plays; kAudioMixCachedSoundsMax more are kept for the next plays. A file that does
//    not decode plays silence for its whole length (one log line, from the decoder, once).
//  - A sound's length is the engine's: a looping sound wraps at it, and a sound whose decoded
//    frames end before it (a truncated file) is silent for the rest.
//  - The file's sample rate is converted by linear interpolation between neighbouring frames.
//  - The sum is clipped to -1..1, so 32 loud effects together stay a valid signal.

#include "engine/audio/DecodedSound.h"
#include "engine/base/Limits.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vorlen::engine {

class SimAudio;

class AudioMixer {
public:
    static constexpr int kChannels = 2;

    // The engine must outlive the mixer. A rate out of 1..kAudioSampleRateMax becomes
    // kAudioMixRate.
    explicit AudioMixer(SimAudio& audio, int sampleRate = kAudioMixRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int getSampleRate() const { return m_sampleRate; }

    // Writes frames * kChannels floats to out (see the header comment). Null out or no frames
    // writes nothing.
    void mix(float* out, std::size_t frames);

    // The frames that cover the next dt seconds: fractions of a frame carry over to the next
    // call, so the frames of many steps add up to the time they cover. Not a positive finite dt
    // gives 0.
    std::size_t framesFor(double dt);

    // framesFor(dt) frames mixed into *out (resized to hold them); answers the frame count.
    std::size_t mixStep(double dt, std::vector<float>* out);

    // Decoded sounds kept now (playing or cached).
    std::size_t getCachedSoundCount() const { return m_sounds.size(); }

private:
    struct Cached {
        DecodedSound sound;
        std::uint64_t lastUse = 0;
    };

    const DecodedSound& soundFor(const std::string& path);
    void addSound(float* out, std::size_t frames, const DecodedSound& sound, double position,
                  double length, bool loop, float gain) const;
    void trimCache();

    SimAudio& m_audio;
    int m_sampleRate;
    double m_pendingFrames = 0.0;
    std::uint64_t m_mixCount = 0;
    std::map<std::string, Cached> m_sounds;
};

} // namespace vorlen::engine
