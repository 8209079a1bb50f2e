/*
 * Silences effects and music separately by setting the engine's volume to 0 and putting the
 * remembered volume back later. Each channel's flag guards its saved volume, so an unmute without
 * a mute before it changes nothing.
 */
#include "vorlen/resources/VLSSoundMute.h"

#include "engine/audio/SimAudio.h"

namespace vorlen {

void VLSSoundMute::muteEffects() {
    // Muting twice must not remember the silence as the volume to restore.
    if (m_effectsMuted)
        return;
    m_effectsMuted = true;
    m_savedEffectsVolume = static_cast<float>(engine::SimAudio::shared().getEffectsVolume());
    engine::SimAudio::shared().setEffectsVolume(0.0);
}

void VLSSoundMute::unmuteEffects() {
    if (!m_effectsMuted)
        return;
    m_effectsMuted = false;
    engine::SimAudio::shared().setEffectsVolume(m_savedEffectsVolume);
}

void VLSSoundMute::muteMusic() {
    if (m_musicMuted)
        return;
    m_musicMuted = true;
    m_savedMusicVolume = static_cast<float>(engine::SimAudio::shared().getMusicVolume());
    engine::SimAudio::shared().setMusicVolume(0.0);
}

bool VLSSoundMute::unmuteMusic() {
    if (!m_musicMuted)
        return false;
    m_musicMuted = false;
    // A volume set in the engine while the music was muted is overwritten here by the remembered
    // one.
    engine::SimAudio::shared().setMusicVolume(m_savedMusicVolume);
    return true;
}

} // namespace vorlen
