#include "vorlen/resources/VLSAudioHolder.h"

#include "engine/audio/SimAudio.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSVariableBindingAction.h"

namespace vorlen {

// The base is given null because initWithProperties() below calls the base's version itself. It
// runs in the body, once this class's members have their defaults, which would otherwise overwrite
// the values read.
VLSAudioHolder::VLSAudioHolder(VLSCodeDictionary* properties) : VLSMedium(nullptr) {
    if (properties)
        VLSAudioHolder::initWithProperties(properties);
}

VLSAudioHolder::~VLSAudioHolder() {
    // The scheduler drops a destroyed target's timers by itself; this keeps the count honest.
    if (m_checkerScheduled)
        engine::Director::shared().getScheduler().unscheduleAllForTarget(this);
}

VLS_DEFINE_CLASS_NAME(VLSAudioHolder)

VLSAudioHolder* VLSAudioHolder::acquire(VLSResourceManager* manager, std::uint32_t index) {
    auto* holder = manager ? dynamic_cast<VLSAudioHolder*>(manager->getResource(index)) : nullptr;
    if (holder)
        holder->increaseReference();
    return holder;
}

bool VLSAudioHolder::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSMedium::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    auto number = [properties](std::uint32_t code) { return properties->numberFor(code); };
    if (VLSNumber* music = number(kPropertyBackgroundMusic))
        m_backgroundMusic = music->getBoolean();
    if (VLSNumber* preload = number(kPropertyPreload))
        m_preload = preload->getBoolean();
    if (VLSNumber* duration = number(kPropertyDuration))
        m_duration = duration->getFloat();
    return true;
}

VLSCodeDictionary* VLSAudioHolder::properties() {
    VLSCodeDictionary* dictionary = VLSMedium::properties();
    dictionary->setObjectForKey(VLSNumber::numberWithBoolean(m_backgroundMusic),
                                kPropertyBackgroundMusic);
    dictionary->setObjectForKey(VLSNumber::numberWithBoolean(m_preload), kPropertyPreload);
    dictionary->setObjectForKey(VLSNumber::numberWithDouble(m_duration), kPropertyDuration);
    return dictionary;
}

// m_preload is not consulted here, so the caller decides whether that wish counts.
void VLSAudioHolder::preloadData() {
    if (m_backgroundMusic)
        return;
    const std::string& path = getRuntimeFullPath();
    if (!path.empty())
        engine::SimAudio::shared().preloadEffect(path);
}

// An effect counts as in use until stopForAction() clears its action, even when the sound has
// already run out.
void VLSAudioHolder::clearCachedData() {
    if (m_backgroundMusic || m_playingAction)
        return;
    const std::string& path = getRuntimeFullPath();
    if (!path.empty())
        engine::SimAudio::shared().unloadEffect(path);
}

void VLSAudioHolder::playForAction(VLSAction* action, bool loop) {
    const std::string& path = getRuntimeFullPath();
    if (path.empty())
        return;
    engine::SimAudio& audio = engine::SimAudio::shared();
    if (m_backgroundMusic) {
        audio.playMusic(path, loop);
        runTimeChecker();
    } else {
        // Playing again replaces the id, so pause, resume and stop then reach the newest instance.
        m_effectId = audio.playEffect(path, false);
    }
    m_playingAction = action;
}

void VLSAudioHolder::stopForAction(VLSAction* action) {
    // If action A plays and then B, a late stop from A no longer matches and leaves B's sound
    // running. Null matches a sound that was started without an action.
    if (action == m_playingAction) {
        engine::SimAudio& audio = engine::SimAudio::shared();
        if (m_backgroundMusic)
            audio.stopMusic();
        else
            audio.stopEffect(m_effectId);
        m_playingAction = nullptr;
    }
    stopTimeChecker();
}

void VLSAudioHolder::pause() {
    engine::SimAudio::shared().pauseEffect(m_effectId);
}

void VLSAudioHolder::resume() {
    engine::SimAudio::shared().resumeEffect(m_effectId);
}

void VLSAudioHolder::seekToTime(float seconds) {
    engine::SimAudio::shared().seekMusic(seconds);
}

float VLSAudioHolder::getCurrentPlayTime() {
    return static_cast<float>(engine::SimAudio::shared().getMusicPosition());
}

void VLSAudioHolder::pauseBGM() {
    engine::SimAudio::shared().pauseMusic();
}

void VLSAudioHolder::resumeBGM() {
    engine::SimAudio::shared().resumeMusic();
}

void VLSAudioHolder::stopBGM() {
    engine::SimAudio::shared().stopMusic();
}

void VLSAudioHolder::runTimeChecker() {
    // Keeps a second play from scheduling the timer again while it is running.
    if (m_checkerScheduled)
        return;
    VLSResourceManager* manager = getResourceManager();
    // Without a binding there is nobody to tell, so no timer is spent. A binding that appears
    // later is noticed at the next call of runTimeChecker().
    if (!manager || !manager->getBGMPlayTimeBindingAction())
        return;
    engine::Director::shared().getScheduler().schedule(this, &VLSAudioHolder::notifyPlayTimeChange,
                                                       kVLSPlayTimeCheckInterval);
    m_checkerScheduled = true;
}

void VLSAudioHolder::stopTimeChecker() {
    // Does not depend on the mark, so calling it with no timer running is fine; it would also
    // remove any other timer scheduled for this holder.
    engine::Director::shared().getScheduler().unscheduleAllForTarget(this);
    m_checkerScheduled = false;
}

void VLSAudioHolder::notifyPlayTimeChange(float elapsed) {
    (void)elapsed;
    // A position of 0 carries no progress to report, so the binding keeps its last value.
    if (getCurrentPlayTime() == 0.0f)
        return;
    VLSResourceManager* manager = getResourceManager();
    // The binding is looked up again at each tick instead of being stored, so one that has been
    // removed since the start is simply skipped.
    if (VLSResource* binding = manager ? manager->getBGMPlayTimeBindingAction() : nullptr)
        updatePlayTimeBinding(binding);
}

void VLSAudioHolder::updatePlayTimeBinding(VLSResource* binding) {
    if (auto* action = dynamic_cast<VLSVariableBindingAction*>(binding))
        action->updateVariable(true);
}

} // namespace vorlen
