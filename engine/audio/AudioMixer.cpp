/*
 * Sums the playing music and effects into one stereo buffer, resampling each sound to the mixer's
 * rate. A mix clears the buffer, lets addSound add one sound after another, clips the sum and
 * finally trims the cache. Cached sounds carry the number of the mix that last used them, which is
 * how trimCache tells those in use from idle ones. Positions are read from the engine and not
 * changed here.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/SimAudio.h"
#include "engine/system/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace vorlen::engine {

AudioMixer::AudioMixer(SimAudio& audio, int sampleRate)
    : m_audio(audio),
      m_sampleRate(sampleRate > 0 && sampleRate <= kAudioSampleRateMax ? sampleRate
                                                                       : kAudioMixRate) {}

std::size_t AudioMixer::framesFor(double dt) {
    if (!(dt > 0.0) || !std::isfinite(dt))
        return 0;
    // At 22050 Hz, steps of 0.25 s are 5512.5 frames each: the first call returns 5512 and keeps
    // 0.5, the second returns 5513.
    m_pendingFrames += dt * m_sampleRate;
    const double whole = std::floor(m_pendingFrames);
    m_pendingFrames -= whole;
    return static_cast<std::size_t>(whole);
}

std::size_t AudioMixer::mixStep(double dt, std::vector<float>* out) {
    const std::size_t frames = framesFor(dt);
    // The frames are already taken from the carry, so time stays in step even when no samples are
    // wanted.
    if (!out)
        return frames;
    out->resize(frames * kChannels);
    mix(out->data(), frames);
    return frames;
}

// The key is the path as asked for, not the resolved one. A failed decode is stored too, which
// prevents a retry and a new log line at each mix. The reference stays valid while others are
// inserted, as std::map does not move its entries, but not past the entry's removal in trimCache.
const DecodedSound& AudioMixer::soundFor(const std::string& path) {
    auto it = m_sounds.find(path);
    if (it == m_sounds.end()) {
        Cached cached;
        cached.sound = DecodedSound::decode(FileUtils::shared().fullPathForFilename(path), path);
        it = m_sounds.emplace(path, std::move(cached)).first;
    }
    it->second.lastUse = m_mixCount;
    return it->second.sound;
}

void AudioMixer::addSound(float* out, std::size_t frames, const DecodedSound& sound,
                          double position, double length, bool loop, float gain) const {
    if (sound.isEmpty() || gain <= 0.0f || !(length > 0.0))
        return;
    const double step = 1.0 / m_sampleRate;
    const double sourceRate = sound.getSampleRate();
    const std::size_t sourceFrames = sound.getFrameCount();
    for (std::size_t i = 0; i < frames; ++i) {
        double t = position + static_cast<double>(i) * step;
        if (t >= length) {
            if (!loop)
                return;
            // In a 2 s loop, a time of 2.25 s wraps to 0.25 s.
            t = std::fmod(t, length);
        }
        const double at = t * sourceRate;
        const auto first = static_cast<std::size_t>(at);
        // Goes on instead of returning, because a looping sound can wrap back into its decoded
        // frames within the same window.
        if (first >= sourceFrames)
            continue;
        const auto fraction = static_cast<float>(at - static_cast<double>(first));
        float left0 = 0.0f;
        float right0 = 0.0f;
        float left1 = 0.0f;
        float right1 = 0.0f;
        sound.frameAt(first, &left0, &right0);
        if (first + 1 < sourceFrames)
            sound.frameAt(first + 1, &left1, &right1);
        else
            left1 = left0, right1 = right0;
        // A source position of 10.25 takes three quarters of frame 10 and one quarter of frame 11.
        // The last frame has no successor and serves as its own neighbour, so it is held.
        out[2 * i] += gain * (left0 + (left1 - left0) * fraction);
        out[2 * i + 1] += gain * (right0 + (right1 - right0) * fraction);
    }
}

void AudioMixer::mix(float* out, std::size_t frames) {
    if (!out || frames == 0)
        return;
    // Raised before any lookup, so the sounds used below are stamped with this mix's number.
    ++m_mixCount;
    std::fill(out, out + frames * kChannels, 0.0f);

    const SimAudio::Music& music = m_audio.getMusic();
    if (music.state == SimAudio::MusicState::Playing && !music.path.empty())
        addSound(out, frames, soundFor(music.path), music.position, music.length, music.loop,
                 static_cast<float>(m_audio.getMusicVolume()));

    const auto effectsGain = static_cast<float>(m_audio.getEffectsVolume());
    for (const auto& [id, effect] : m_audio.getEffects()) {
        if (effect.pausedById || effect.pausedByAll)
            continue;
        addSound(out, frames, soundFor(effect.path), effect.position, effect.length, effect.loop,
                 effectsGain);
    }

    // Clips after all sounds are added, so opposite signs can still cancel: 0.8 + 0.7 - 0.6 stays
    // 0.9.
    for (std::size_t i = 0; i < frames * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    trimCache();
}

// Drops idle sounds in path order, not by age, until the limit is met. Sounds used in this mix
// stay even when they alone exceed it. A paused effect does not count as used, so its file may be
// decoded again on resume.
void AudioMixer::trimCache() {
    if (m_sounds.size() <= kAudioMixCachedSoundsMax)
        return;
    for (auto it = m_sounds.begin();
         it != m_sounds.end() && m_sounds.size() > kAudioMixCachedSoundsMax;) {
        if (it->second.lastUse != m_mixCount)
            it = m_sounds.erase(it);
        else
            ++it;
    }
}

} // namespace vorlen::engine
