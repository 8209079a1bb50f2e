#pragma once

// A sound for the length of the action: an effect or the background music, played at once when
// the action starts, as a timed member of an action group. The sound is one of the resource
// manager's audio holders. The action never loops its sound; it stops the sound when it stops
// only with "stop with action" set (an effect longer than the action otherwise plays to its own
// end). An interrupt always stops it.
//
// An effect plays only while the container symbol's sound effects are on and is one of the
// symbol's running effects while the action runs; a music plays only while the project's music
// is enabled, and starting the action interrupts the project's current music action (this action
// does not become the current one).
//
// Properties (after those of VLSAction): 301 stop with action, 302 audio holder id (index). The
// duration (206) is how long the action lasts.

#include "vorlen/actions/VLSAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSAudioHolder;

class VLSAudioAction : public VLSAction {
public:
    static constexpr std::uint32_t kPropertyStopWithAction = 301;
    static constexpr std::uint32_t kPropertyAudioHolderId = 302;

    explicit VLSAudioAction(VLSCodeDictionary* properties = nullptr);
    // checkCleanup, then the holder stops for this action and loses this user.
    ~VLSAudioAction() override;

    VLS_DECLARE_CLASS_NAME()
    // When the holder exists and asks for preloading, the holder preloads.
    void preloadData() override;
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Audio.
    unsigned getActionType() const override;
    // See the class comment.
    void startFunc() override;
    // Stops the sound when stop with action is set, leaves the symbol's running effects,
    // schedules checkCleanup 2 s later for a holder that is not preloaded, and stops being the
    // holder's playing action.
    void stopFunc() override;
    // The holder stops for this action, whatever stop with action says.
    void _interrupt() override;
    // The engine action, then (only while running) the holder's sound.
    void pause() override;
    void resume() override;
    // A pausable sequence of a call of play() and a pausable wait of the duration.
    engine::FiniteTimeAction* makeMidCCAction(bool universal, float scale) override;

    // Kept for the authoring tool's mute flag; no behaviour depends on it.
    virtual void mute();
    virtual void unmute();
    // When the action still has its manager and the holder plays for no action, the action's
    // cached engine action goes (clearCachedData).
    virtual void checkCleanup(float seconds);

    // The manager's resource with the holder id when it is an audio holder, looked up once; the
    // holder counts this action as a user.
    VLSAudioHolder* getAudioHolder();
    // Plays the holder for this action (see the class comment).
    void play();

    std::uint32_t getAudioHolderId() const { return m_audioHolderId; }
    bool isStopWithAction() const { return m_stopWithAction; }
    bool isMuted() const { return m_muted; }

private:
    bool isEffect();

    std::uint32_t m_audioHolderId = 0;
    bool m_stopWithAction = false;
    bool m_muted = false;
    VLSAudioHolder* m_audioHolder = nullptr;
    // Set once a missing holder was reported, so the log names it once.
    bool m_reportedMissing = false;
};

} // namespace vorlen
