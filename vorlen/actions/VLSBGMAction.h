#pragma once

// An instant call that controls the project's background music as a whole (operation, code
// 403): 0 play this action's music (the project's current music action becomes this one), 1
// stop, 2 pause, 3 resume, 4 enable music, 5 disable music (and stop), 6 mute, 7 unmute, 8 start
// and 9 stop the host's voice recording. Other operations do nothing. The music keeps playing
// after the action itself has stopped.
//
// Properties (after those of VLSInstantCallAction): 401 audio holder id (index), 402 loop, 403
// operation, 404 restart (operation 0 starts the music again even when this action is already
// the current music action).

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSAudioHolder;

class VLSBGMAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyAudioHolderId = 401;
    static constexpr std::uint32_t kPropertyLoop = 402;
    static constexpr std::uint32_t kPropertyOperation = 403;
    static constexpr std::uint32_t kPropertyRestart = 404;

    enum Operation : std::uint32_t {
        kPlay = 0,
        kStop = 1,
        kPause = 2,
        kResume = 3,
        kEnableMusic = 4,
        kDisableMusic = 5,
        kMuteMusic = 6,
        kUnmuteMusic = 7,
        kStartRecording = 8,
        kStopRecording = 9,
    };

    explicit VLSBGMAction(VLSCodeDictionary* properties = nullptr);
    // Lowers the holder's use count; stops being the project's current music action.
    ~VLSBGMAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // The holder stops for this action; the project's current music action, when it is this
    // one, becomes none.
    void _interrupt() override;
    // The operation (see the class comment).
    void actionCall() override;

    // The manager's resource with the holder id when it is an audio holder, looked up once; the
    // holder counts this action as a user.
    VLSAudioHolder* getAudioHolder();
    // Plays the music for this action and makes it the current music action (music enabled);
    // with force false nothing happens when this action is already the current one.
    void playMusic(bool force);

    std::uint32_t getAudioHolderId() const { return m_audioHolderId; }
    bool isLoop() const { return m_loop; }
    std::uint32_t getOperation() const { return m_operation; }
    bool isRestart() const { return m_restart; }

private:
    void stopMusic();

    std::uint32_t m_audioHolderId = 0;
    bool m_loop = true;
    std::uint32_t m_operation = kPlay;
    bool m_restart = false;
    VLSAudioHolder* m_audioHolder = nullptr;
};

} // namespace vorlen
