#pragma once

// A sound of the project, played on the engine's audio engine either as the background music
// (code 301 true) or as a sound effect. Code 302 asks for the effect to be preloaded, 303 holds
// the sound's length in seconds.
//
// The holder remembers the action that plays it (the playing action, not owned) and, for an
// effect, the id the engine gave the last instance it played. A music holder runs a play-time
// checker while its music plays: every kVLSPlayTimeCheckInterval seconds it reads the music
// position and, when it is not 0, has the project's music play-time binding update its variable.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSMedium.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSAction;
class VLSResourceManager;

class VLSAudioHolder : public VLSMedium {
public:
    static constexpr std::uint32_t kPropertyBackgroundMusic = 301;
    static constexpr std::uint32_t kPropertyPreload = 302;
    static constexpr std::uint32_t kPropertyDuration = 303;

    explicit VLSAudioHolder(VLSCodeDictionary* properties = nullptr);
    ~VLSAudioHolder() override;

    VLS_DECLARE_CLASS_NAME()
    // The audio holder at that index of the manager, with one medium reference taken for the
    // caller (decreaseReference gives it back); null when the manager is null or the resource
    // is not an audio holder.
    static VLSAudioHolder* acquire(VLSResourceManager* manager, std::uint32_t index);
    // The medium's codes, then 301, 302 and 303, each when present.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCodeDictionary* properties() override;

    // A sound effect: the engine preloads it. Music: nothing.
    void preloadData() override;
    // A sound effect that no action plays: the engine unloads it. Otherwise nothing.
    void clearCachedData() override;

    // Music: the engine plays the run-time full path as background music, looping when loop is
    // true, and the play-time checker starts. Effect: the engine plays it once (never looping,
    // whatever loop says) and the effect id is kept. Either way the action (which may be null)
    // becomes the playing action. Without a path nothing plays.
    virtual void playForAction(VLSAction* action, bool loop);
    // When the action is the playing action: stops the music (music holder) or the effect of
    // the kept id, and clears the playing action. In every case the play-time checker stops.
    virtual void stopForAction(VLSAction* action);
    // Pause or resume the effect of the kept id.
    virtual void pause();
    virtual void resume();
    // The engine's background-music position.
    virtual void seekToTime(float seconds);
    virtual float getCurrentPlayTime();

    // The engine's background music, whoever plays it.
    static void pauseBGM();
    static void resumeBGM();
    static void stopBGM();

    // The play-time checker (music holders only; see the header comment). runTimeChecker does
    // nothing while the checker runs or when the project has no music play-time binding.
    void runTimeChecker();
    // Unschedules every timer of the holder and clears the mark.
    void stopTimeChecker();
    // One tick of the checker.
    void notifyPlayTimeChange(float elapsed);

    bool isBackgroundMusic() const { return m_backgroundMusic; }
    bool isPreload() const { return m_preload; }
    float getDuration() const { return m_duration; }
    // The recorded length of a voice recording becomes the duration.
    void setDuration(float seconds) { m_duration = seconds; }
    unsigned getEffectId() const { return m_effectId; }
    VLSAction* getPlayingAction() const { return m_playingAction; }
    // An action whose sound plays on after it stopped hands the sound over to no action.
    void setPlayingAction(VLSAction* action) { m_playingAction = action; }
    bool isCheckerScheduled() const { return m_checkerScheduled; }

protected:
    // The play time changed: the binding (the project's music play-time binding action) updates
    // its variable with notification.
    virtual void updatePlayTimeBinding(VLSResource* binding);

    bool m_backgroundMusic = false;
    unsigned m_effectId = 0;
    VLSAction* m_playingAction = nullptr;
    bool m_preload = false;
    float m_duration = 0.0f;
    bool m_checkerScheduled = false;
};

} // namespace vorlen
