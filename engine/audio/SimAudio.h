#pragma once

// The simulated audio engine: real bookkeeping of what would be heard, without sound.
//
// One music channel {path, loop, state, position, length} with a volume that persists across
// plays, and effect instances keyed by id {path, loop, position, length, paused}, the set of
// loaded (preloaded or played) effect files, and one volume for all effects. advance(dt), called
// once per frame by the director's audio hook, moves the position of whatever plays.
//
// Lengths: read from the file with libsndfile when it can open it (the path resolved through
// FileUtils' search paths); otherwise the length registered with registerLength for that exact
// path; otherwise the default length (kAudioDefaultLength, settable). A length read from a file is
// kept per path until the effect is unloaded or the music stops.
//
// Decisions:
//  - playMusic replaces whatever music was loaded and starts from 0.
//  - Music without loop that reaches its length finishes: not playing, position = length.
//    Looping music wraps (position modulo length). resumeMusic continues a paused music from
//    where it paused and does nothing in any other state.
//  - isMusicPlaying is false when stopped, paused, finished or never started.
//  - getMusicPosition answers 0 when no music is loaded (never played or stopped).
//  - seekMusic: position clamped to 0..length (looping music: taken modulo the length); on
//    finished music it sets the position and leaves the music paused there, so resume continues
//    from the new place. Without loaded music it does nothing.
//  - playEffect answers an id never used before in this engine's life (1, 2, 3, ...); 0 means
//    failure (empty path, or kAudioEffectsMax instances already playing). An effect that reaches
//    its end is removed; a looping one wraps.
//  - Stopping, pausing or resuming an unknown or finished id is ignored.
//  - An effect paused by id and one paused by pauseAllEffects are two separate holds: an effect
//    advances only when neither holds it, so resumeAllEffects (back from the background) does not
//    restart an effect that was paused on its own (its action is still paused), and
//    resumeEffect(id) of an effect paused with all others waits for resumeAllEffects.
//  - unloadEffect stops every playing instance of that path and forgets it as loaded.
//  - Volumes are clamped to 0..1; a NaN volume counts as 0.
//  - dt that is negative or not a number advances nothing.
// The listener receives every call that acts (not the queries) with its arguments and, for
// playEffect, the id it answered, after the call took effect.

#include "engine/base/Limits.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace vorlen::engine {

class SimAudio {
public:
    enum class Op : std::uint8_t {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SeekMusic,
        MusicVolume,
        PlayEffect,
        StopEffect,
        PauseEffect,
        ResumeEffect,
        PreloadEffect,
        UnloadEffect,
        EffectsVolume,
    };
    // The name of an operation as the trace writes it ("playMusic", "stopEffect", ...).
    static const char* opName(Op op);

    // One call as the listener sees it. Only the fields the operation has are meaningful:
    //   playMusic: path, loop         playEffect: path, loop, id (the answer; 0 = failed)
    //   seekMusic: value (seconds)    stopEffect, pauseEffect, resumeEffect: id, or all = true
    //   musicVolume, effectsVolume: value (as clamped)   preloadEffect, unloadEffect: path
    struct Call {
        Op op = Op::StopMusic;
        std::string path;
        bool loop = false;
        unsigned id = 0;
        bool all = false;
        double value = 0.0;
    };
    using Listener = std::function<void(const Call&)>;

    enum class MusicState : std::uint8_t { Stopped, Playing, Paused, Finished };

    // What plays, as the mixer reads it.
    struct Music {
        std::string path;
        bool loop = false;
        MusicState state = MusicState::Stopped;
        double position = 0.0;
        double length = 0.0;
    };
    struct Effect {
        std::string path;
        bool loop = false;
        bool pausedById = false;
        bool pausedByAll = false;
        double position = 0.0;
        double length = 0.0;
    };

    // The process-wide audio engine.
    static SimAudio& shared();
    // Destroys the shared engine; the next shared() makes a fresh one (ids start again at 1).
    static void purgeShared();
    // Makes the shared director's audio hook advance the shared engine by each frame's dt.
    static void installDirectorHook();

    SimAudio() = default;
    SimAudio(const SimAudio&) = delete;
    SimAudio& operator=(const SimAudio&) = delete;

    void setListener(Listener listener) { m_listener = std::move(listener); }

    // --- Lengths -------------------------------------------------------------------------------
    // A length for a path that libsndfile cannot read (negative or NaN lengths are ignored).
    void registerLength(const std::string& path, double seconds);
    void setDefaultLength(double seconds);
    double getDefaultLength() const { return m_defaultLength; }
    // The length play calls would use for that path now.
    double lengthFor(const std::string& path);

    // --- Music -----------------------------------------------------------------------------------
    void playMusic(const std::string& path, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const { return m_music.state == MusicState::Playing; }
    MusicState getMusicState() const { return m_music.state; }
    const std::string& getMusicPath() const { return m_music.path; }
    bool isMusicLooping() const { return m_music.loop; }
    double getMusicLength() const { return m_music.length; }
    double getMusicPosition() const;
    void seekMusic(double seconds);
    void setMusicVolume(double volume);
    double getMusicVolume() const { return m_musicVolume; }

    // --- Effects ---------------------------------------------------------------------------------
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseEffect(unsigned id);
    void pauseAllEffects();
    void resumeEffect(unsigned id);
    void resumeAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    void setEffectsVolume(double volume);
    double getEffectsVolume() const { return m_effectsVolume; }

    // True while the instance exists and neither pause holds it.
    bool isEffectPlaying(unsigned id) const;
    // True while the instance exists (playing or paused).
    bool hasEffect(unsigned id) const { return m_effects.count(id) != 0; }
    bool isEffectPaused(unsigned id) const;
    // Position of an instance in seconds; 0 for an unknown id.
    double getEffectPosition(unsigned id) const;
    double getEffectLength(unsigned id) const;
    const std::string& getEffectPath(unsigned id) const;
    std::size_t getEffectCount() const { return m_effects.size(); }
    bool isEffectLoaded(const std::string& path) const { return m_loaded.count(path) != 0; }
    std::size_t getLoadedEffectCount() const { return m_loaded.size(); }

    // The music channel and the effect instances by id, as they stand.
    const Music& getMusic() const { return m_music; }
    const std::map<unsigned, Effect>& getEffects() const { return m_effects; }

    // --- Time ------------------------------------------------------------------------------------
    // Moves every playing sound by dt seconds (see the header comment).
    void advance(double dt);

private:
    void notify(const Call& call) const;
    // Length read from the file, or a negative value when libsndfile cannot read it.
    static double probeFile(const std::string& path);

    Music m_music;
    double m_musicVolume = 1.0;
    std::map<unsigned, Effect> m_effects;
    std::set<std::string> m_loaded;
    std::map<std::string, double> m_registered;
    std::map<std::string, double> m_probed;
    unsigned m_nextEffectId = 1;
    double m_effectsVolume = 1.0;
    double m_defaultLength = kAudioDefaultLength;
    Listener m_listener;
};

} // namespace vorlen::engine
