/*
 * Gives each test its own temporary folder that lives as long as its ToneFiles object. tone() and
 * bytes() write a file there and return its full path; read() returns a file's content, so a test
 * can cut or patch a tone and store it again through bytes(). rms() measures a span of mixed
 * output.
 */
#pragma once

// Sound files for the audio tests, written with libsndfile into a temporary folder, and the
// measures the mix tests read.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <sndfile.h>
#include <string>
#include <vector>

namespace vorlen::engine::test {

class ToneFiles {
public:
    ToneFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "audiomix-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X's in place, so it needs a writable
        // string, and pattern holds the final name afterwards.
        m_dir = mkdtemp(pattern.data());
    }
    ~ToneFiles() { std::filesystem::remove_all(m_dir); }
    // Not copyable, since the first of two copies to be destroyed would remove the folder under
    // the other.
    ToneFiles(const ToneFiles&) = delete;
    ToneFiles& operator=(const ToneFiles&) = delete;

    // A sine of that frequency and peak amplitude (0..1), 16-bit WAV.
    std::string tone(const std::string& name, double seconds, double hertz, double amplitude,
                     int rate = 8000, int channels = 1) const {
        const std::string path = m_dir + "/" + name;
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
        std::vector<float> samples(frames * static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                samples[i * channels + c] = static_cast<float>(
                    amplitude * std::sin(2.0 * std::numbers::pi * hertz * i / rate));
        EXPECT_EQ(sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames)),
                  static_cast<sf_count_t>(frames));
        sf_close(file);
        return path;
    }
    // A file holding exactly these bytes.
    std::string bytes(const std::string& name, const std::string& content) const {
        const std::string path = m_dir + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        return path;
    }
    std::string read(const std::string& path) const {
        std::string out;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // A file that cannot be opened reads as an empty string.
        if (!f)
            return out;
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            out.append(buffer, got);
        std::fclose(f);
        return out;
    }
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
};

// Root mean square of interleaved stereo frames [first, last).
inline double rms(const std::vector<float>& stereo, std::size_t first, std::size_t last) {
    double sum = 0.0;
    std::size_t count = 0;
    // Counts samples of both channels together. A range past the end is cut there, and an empty
    // one gives 0.0, the same as silence.
    for (std::size_t i = first * 2; i < last * 2 && i < stereo.size(); ++i, ++count)
        sum += static_cast<double>(stereo[i]) * stereo[i];
    return count == 0 ? 0.0 : std::sqrt(sum / count);
}

} // namespace vorlen::engine::test
