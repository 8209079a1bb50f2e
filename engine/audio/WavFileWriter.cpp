/*
 * Owns one libsndfile handle from open to close, which the destructor also runs. A null m_file
 * marks the writer as closed: write then refuses and close does nothing.
 */
#include "engine/audio/WavFileWriter.h"

#include <sndfile.h>

namespace vorlen::engine {

WavFileWriter::~WavFileWriter() {
    close();
}

bool WavFileWriter::open(const std::string& path, int sampleRate, int channels,
                         std::string* error) {
    close();
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (!sf_format_check(&info)) {
        if (error)
            *error = "no WAV file has " + std::to_string(channels) + " channels at " +
                     std::to_string(sampleRate) + " Hz";
        return false;
    }
    m_file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!m_file) {
        if (error)
            *error = sf_strerror(nullptr);
        return false;
    }
    // Without clipping, samples beyond full scale could wrap round to the opposite sign when
    // converted to 16 bits.
    sf_command(m_file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_command(m_file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    m_framesWritten = 0;
    return true;
}

bool WavFileWriter::write(const float* samples, std::size_t frames) {
    if (!m_file)
        return false;
    if (frames == 0)
        return true;
    const sf_count_t wrote = sf_writef_float(m_file, samples, static_cast<sf_count_t>(frames));
    // A short write still counts the frames that arrived, though the call answers false. Counts
    // are in frames: 512 stereo frames take 1024 floats.
    if (wrote > 0)
        m_framesWritten += static_cast<std::size_t>(wrote);
    return wrote == static_cast<sf_count_t>(frames);
}

void WavFileWriter::close() {
    if (m_file) {
        sf_close(m_file);
        m_file = nullptr;
    }
}

} // namespace vorlen::engine
