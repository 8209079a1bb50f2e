/*
 * Decodes a sound file with libsndfile into 16-bit samples, mono or interleaved stereo, and hands
 * out single frames as floats. decode checks the file, then its header, then reads in chunks up to
 * a cap. A file rejected on the way yields the untouched default object and a log line, so callers
 * get a sound object in either case. The library handle is closed on each path that follows a
 * successful open.
 */
#include "engine/audio/DecodedSound.h"

#include "engine/base/Limits.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <cmath>
#include <sndfile.h>
#include <sys/stat.h>

namespace vorlen::engine {

namespace {

// Frames read from the file per call.
constexpr sf_count_t kChunkFrames = 4096;

} // namespace

DecodedSound DecodedSound::decode(const std::string& fullPath, const std::string& name) {
    DecodedSound sound;
    struct stat status {};
    // The regular-file test keeps directories and pipes away from sf_open; opening a pipe could
    // block.
    if (fullPath.empty() || ::stat(fullPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        log("audio: %s: no such sound file; it plays silence", name.c_str());
        return sound;
    }
    if (status.st_size == 0) {
        log("audio: %s: the sound file is empty; it plays silence", name.c_str());
        return sound;
    }
    // libsndfile expects the format field to be zero when opening for reading, hence the zeroed
    // struct.
    SF_INFO info{};
    SNDFILE* file = sf_open(fullPath.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, a null argument makes sf_strerror report the error of the failed
        // open.
        log("audio: %s: not a sound file that can be decoded (%s); it plays silence", name.c_str(),
            sf_strerror(nullptr));
        return sound;
    }
    // Must come before the division by the sample rate and the sizing of the chunk buffer below,
    // which rely on both values being positive and bounded.
    if (info.samplerate <= 0 || info.samplerate > kAudioSampleRateMax || info.channels <= 0 ||
        info.channels > kAudioFileChannelsMax) {
        log("audio: %s: %d channels at %d Hz cannot be played; it plays silence", name.c_str(),
            info.channels, info.samplerate);
        sf_close(file);
        return sound;
    }
    if (info.frames <= 0) {
        log("audio: %s: the sound file holds no samples; it plays silence", name.c_str());
        sf_close(file);
        return sound;
    }

    const double claimedSeconds = static_cast<double>(info.frames) / info.samplerate;
    // The frame count is the header's claim and may exceed what the file holds, so it limits the
    // loop but is not used to reserve memory.
    sf_count_t wanted = info.frames;
    const auto secondsCap = static_cast<sf_count_t>(kAudioDecodedSecondsMax * info.samplerate);
    const auto framesCap = static_cast<sf_count_t>(kAudioDecodedFramesMax);
    const sf_count_t cap = std::min(secondsCap, framesCap);
    if (wanted > cap) {
        log("audio: %s: claims %.0f s of sound; only the first %.0f s play", name.c_str(),
            claimedSeconds, static_cast<double>(cap) / info.samplerate);
        wanted = cap;
    }

    // Files with more than two channels keep their first two; the others are read and dropped.
    sound.m_channels = info.channels >= 2 ? 2 : 1;
    sound.m_sampleRate = info.samplerate;
    // Sized for all of the file's channels, because sf_readf_short counts in whole frames: in a
    // six-channel file, frame 3 begins at index 18.
    std::vector<short> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
    sf_count_t done = 0;
    while (done < wanted) {
        const sf_count_t ask = std::min(kChunkFrames, wanted - done);
        const sf_count_t got = sf_readf_short(file, chunk.data(), ask);
        if (got <= 0)
            break;
        for (sf_count_t frame = 0; frame < got; ++frame) {
            const short* in = chunk.data() + frame * info.channels;
            sound.m_samples.push_back(in[0]);
            if (sound.m_channels == 2)
                sound.m_samples.push_back(in[1]);
        }
        done += got;
    }
    sf_close(file);
    // Compared with the capped count, so a file shortened by the cap is not reported as truncated.
    if (done < wanted) {
        log("audio: %s: truncated: %lld of %lld frames decode; the rest plays silence",
            name.c_str(), static_cast<long long>(done), static_cast<long long>(wanted));
    }
    // Nothing could be read, so the format is reset to the zero values that mark a sound without
    // samples.
    if (done == 0) {
        sound.m_channels = 0;
        sound.m_sampleRate = 0;
    }
    return sound;
}

void DecodedSound::frameAt(std::size_t frame, float* left, float* right) const {
    // Maps -32768 to exactly -1 and 32767 to just below 1.
    constexpr float kScale = 1.0f / 32768.0f;
    if (frame >= getFrameCount()) {
        *left = 0.0f;
        *right = 0.0f;
        return;
    }
    // A mono sample goes to both sides at full level.
    if (m_channels == 1) {
        *left = *right = static_cast<float>(m_samples[frame]) * kScale;
        return;
    }
    *left = static_cast<float>(m_samples[2 * frame]) * kScale;
    *right = static_cast<float>(m_samples[2 * frame + 1]) * kScale;
}

} // namespace vorlen::engine
