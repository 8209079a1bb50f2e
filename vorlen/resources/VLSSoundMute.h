#pragma once

// The mute state of a project's sound: muting the engine's effects or music volume remembers
// the volume, unmuting restores it. Muting twice keeps the volume the first mute remembered.

namespace vorlen {

class VLSSoundMute {
public:
    void muteEffects();
    void unmuteEffects();
    void muteMusic();
    // True when the music was muted (its volume is restored then).
    bool unmuteMusic();

    bool areEffectsMuted() const { return m_effectsMuted; }
    bool isMusicMuted() const { return m_musicMuted; }

private:
    bool m_musicMuted = false;
    bool m_effectsMuted = false;
    float m_savedEffectsVolume = 1.0f;
    float m_savedMusicVolume = 1.0f;
};

} // namespace vorlen
