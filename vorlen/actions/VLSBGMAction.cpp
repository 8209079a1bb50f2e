#include "vorlen/actions/VLSBGMAction.h"

#include "engine/system/Log.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

VLSBGMAction::VLSBGMAction(VLSCodeDictionary* properties) : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSBGMAction::initWithProperties(properties);
}

VLSBGMAction::~VLSBGMAction() {
    // Decision: the manager does not own its current music action; one that is destroyed (its
    // page unloaded) would stay behind as a dangling pointer that unmuting or returning to the
    // foreground would call, so it stops being current. Its music plays on.
    VLSResourceManager* manager = getResourceManager();
    if (manager && manager->getCurrentBGMAction() == this)
        manager->setCurrentBGMAction(nullptr);
    if (m_audioHolder) {
        if (m_audioHolder->getPlayingAction() == this)
            m_audioHolder->setPlayingAction(nullptr);
        m_audioHolder->decreaseReference();
        m_audioHolder = nullptr;
    }
}

VLS_DEFINE_CLASS_NAME(VLSBGMAction)

bool VLSBGMAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* n = properties->numberFor(kPropertyAudioHolderId))
        m_audioHolderId = VLSNumber::indexWithNumber(n);
    if (VLSNumber* n = properties->numberFor(kPropertyLoop))
        m_loop = n->getBoolean();
    if (VLSNumber* n = properties->numberFor(kPropertyOperation))
        m_operation = n->getUnsignedInteger();
    if (VLSNumber* n = properties->numberFor(kPropertyRestart))
        m_restart = n->getBoolean();
    return true;
}

unsigned VLSBGMAction::getActionType() const {
    return kActionTypeGeneral;
}

VLSAudioHolder* VLSBGMAction::getAudioHolder() {
    if (m_audioHolder)
        return m_audioHolder;
    m_audioHolder = VLSAudioHolder::acquire(getResourceManager(), m_audioHolderId);
    return m_audioHolder;
}

void VLSBGMAction::_interrupt() {
    if (VLSAudioHolder* holder = getAudioHolder())
        holder->stopForAction(this);
    VLSResourceManager* manager = getResourceManager();
    if (manager && manager->getCurrentBGMAction() == this)
        manager->setCurrentBGMAction(nullptr);
    // Decision: the music outlives the action, which stopped (and was counted by its group)
    // right after its call; stopping it again when its music is interrupted would count that
    // stop twice and end the group early, so only a running action (one still waiting for its
    // call) stops here.
    if (isRunning())
        VLSInstantCallAction::_interrupt();
}

void VLSBGMAction::playMusic(bool force) {
    VLSResourceManager* manager = getResourceManager();
    if (!manager || !manager->isMusicEnabled())
        return;
    VLSBGMAction* current = manager->getCurrentBGMAction();
    if (!force && current == this)
        return;
    if (current)
        current->interrupt();
    VLSAudioHolder* holder = getAudioHolder();
    if (!holder) {
        VLSSymbol* symbol = getParentSymbol();
        engine::log("%s: music action %u names no audio holder (resource %u); no music plays",
                    symbol ? symbol->getName().c_str() : "project", getIndex(), m_audioHolderId);
        return;
    }
    holder->playForAction(this, m_loop);
    manager->setCurrentBGMAction(this);
}

void VLSBGMAction::stopMusic() {
    if (VLSResourceManager* manager = getResourceManager()) {
        if (VLSBGMAction* current = manager->getCurrentBGMAction())
            current->interrupt();
        manager->setCurrentBGMAction(nullptr);
    }
    VLSAudioHolder::stopBGM();
}

void VLSBGMAction::actionCall() {
    VLSResourceManager* manager = getResourceManager();
    if (!manager)
        return;
    switch (m_operation) {
    case kPlay:
        playMusic(m_restart);
        break;
    case kStop:
        stopMusic();
        break;
    case kPause:
        VLSAudioHolder::pauseBGM();
        break;
    case kResume:
        if (manager->getCurrentBGMAction())
            VLSAudioHolder::resumeBGM();
        break;
    case kEnableMusic:
        manager->setMusicEnabled(true);
        break;
    case kDisableMusic:
        manager->setMusicEnabled(false);
        stopMusic();
        break;
    case kMuteMusic:
        manager->muteBGM();
        break;
    case kUnmuteMusic:
        manager->unmuteBGM();
        break;
    case kStartRecording:
        manager->startRecordingVoice(nullptr);
        break;
    case kStopRecording:
        manager->stopRecordingVoice();
        break;
    default:
        break;
    }
}

} // namespace vorlen
