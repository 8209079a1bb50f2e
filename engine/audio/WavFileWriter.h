#pragma once

// Writes stereo float samples (as AudioMixer renders them) into a 16-bit PCM WAV file with
// libsndfile. The header is brought up to date at every write, so a run that dies leaves a file
// that plays what was written until then.

#include <cstddef>
#include <string>

struct sf_private_tag;

namespace vorlen::engine {

class WavFileWriter {
public:
    WavFileWriter() = default;
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;
    ~WavFileWriter();

    // Creates (or truncates) the file. False with the reason in *error when it cannot.
    bool open(const std::string& path, int sampleRate, int channels, std::string* error);
    bool isOpen() const { return m_file != nullptr; }
    // Appends frames * channels interleaved samples in -1..1. False when the file did not take
    // them all.
    bool write(const float* samples, std::size_t frames);
    std::size_t getFramesWritten() const { return m_framesWritten; }
    void close();

private:
    sf_private_tag* m_file = nullptr;
    std::size_t m_framesWritten = 0;
};

} // namespace vorlen::engine
