#pragma once

// A sound file decoded for the mix: 16-bit samples, one or two channels (a file with more
// channels keeps its first two), at the file's own sample rate.
//
// Decisions:
//  - Bad input plays silence, never fails the run: a missing file, one libsndfile cannot read
//    (empty, unknown format), one without samples or with a sample rate out of 1..
//    kAudioSampleRateMax decodes to no frames. A truncated file keeps the frames that decode.
//    A file claiming more than kAudioDecodedSecondsMax (or kAudioDecodedFramesMax frames)
//    decodes only its first part. Each case writes one log line naming the file.
//  - The file is read in bounded chunks, so a header claiming hours costs no more than the
//    part that is decoded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlen::engine {

class DecodedSound {
public:
    DecodedSound() = default;

    // Decodes the file at that path (a path as the file system takes it, already resolved). The
    // name is what log lines call the file.
    static DecodedSound decode(const std::string& fullPath, const std::string& name);

    std::size_t getFrameCount() const {
        return m_channels == 0 ? 0 : m_samples.size() / m_channels;
    }
    int getChannels() const { return m_channels; }
    int getSampleRate() const { return m_sampleRate; }
    bool isEmpty() const { return m_samples.empty(); }

    // Left and right sample of a frame as -1..1 (a mono sound gives the same to both); 0 beyond
    // the decoded frames.
    void frameAt(std::size_t frame, float* left, float* right) const;

private:
    std::vector<std::int16_t> m_samples;
    int m_channels = 0;
    int m_sampleRate = 0;
};

} // namespace vorlen::engine
