/*
 * Sends the mix to the default sound device through SDL's queue, as 16-bit samples. open()
 * silences standard error around openDevice(), play() converts and queues each block, and close()
 * gives back the device and SDL's audio subsystem. m_device is 0 while closed, which turns play()
 * and close() into no-ops, so a run without sound needs no special care from the caller.
 */
#include "tools/view/ViewAudio.h"

#include "engine/audio/AudioMixer.h"
#include "engine/base/Limits.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vorlen::tools {

ViewAudio::~ViewAudio() {
    close();
}

bool ViewAudio::open(std::string* reason) {
    // The sound libraries SDL tries print their own failures on standard error; the view says
    // in one line of its own what happened.
    std::fflush(stderr);
    // Standard error belongs to the whole process, so the original is kept in a duplicate; it is
    // redirected only if both descriptors were obtained, since otherwise it could not be put back.
    const int savedError = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedError >= 0 && nowhere >= 0)
        ::dup2(nowhere, STDERR_FILENO);
    const bool opened = openDevice(reason);
    // Text still buffered must go out before the descriptor is restored, or it would appear after
    // all.
    std::fflush(stderr);
    if (savedError >= 0 && nowhere >= 0)
        ::dup2(savedError, STDERR_FILENO);
    if (savedError >= 0)
        ::close(savedError);
    if (nowhere >= 0)
        ::close(nowhere);
    return opened;
}

bool ViewAudio::openDevice(std::string* reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *reason = SDL_GetError();
        return false;
    }
    // The callback stays null, which SDL requires for a device fed by SDL_QueueAudio.
    SDL_AudioSpec want{};
    want.freq = engine::kAudioMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = engine::AudioMixer::kChannels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // SDL converts to what the device takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        *reason = SDL_GetError();
        // SDL counts subsystem starts, so the one above is undone here; the reason is read first,
        // before another SDL call can change it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; 0 starts playback.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

std::int16_t ViewAudio::toSample(float value) {
    // NaN fails this comparison too and so never reaches lround. The range is symmetric: -1 gives
    // -32767, and 0.5 gives 16384.
    if (!(value > -1.0f))
        return -32767;
    if (value >= 1.0f)
        return 32767;
    return static_cast<std::int16_t>(std::lround(value * 32767.0f));
}

void ViewAudio::play(const float* samples, std::size_t frames) {
    if (!m_device || frames == 0)
        return;
    const std::size_t count = frames * engine::AudioMixer::kChannels;
    m_buffer.resize(count);
    std::transform(samples, samples + count, m_buffer.begin(), toSample);
    const auto bytes = static_cast<Uint32>(count * sizeof(std::int16_t));
    const auto limit = static_cast<Uint32>(kQueuedSecondsMax * engine::kAudioMixRate) *
                       engine::AudioMixer::kChannels * sizeof(std::int16_t);
    // When the queue would grow past the limit, what waits is dropped and only the new block is
    // queued, so sound skips rather than lagging ever further behind the picture.
    if (SDL_GetQueuedAudioSize(m_device) + bytes > limit)
        SDL_ClearQueuedAudio(m_device);
    SDL_QueueAudio(m_device, m_buffer.data(), bytes);
}

void ViewAudio::close() {
    // Makes a second call harmless, such as the destructor's after an explicit close(), and keeps
    // SDL_QuitSubSystem paired with one start.
    if (!m_device)
        return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace vorlen::tools
