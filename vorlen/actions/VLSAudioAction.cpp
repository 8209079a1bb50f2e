/*
 * Plays one audio holder's sound for the length of an action. The start settles what else is
 * affected (the current music, the symbol's running effects), the engine sequence then calls
 * play() and waits, and the stop detaches the sound and may schedule a cleanup. The holder is
 * looked up on first use and kept, with a use count that the destructor gives back. The holder's
 * playing action is the state shared with other actions: it tells whose sound it is and whether
 * the cleanup may run.
 */
#include "vorlen/actions/VLSAudioAction.h"

#include "engine/actions/CallFunc.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSBGMAction.h"
#include "vorlen/actions/VLSCCDelayTime.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

VLSAudioAction::VLSAudioAction(VLSCodeDictionary* properties) : VLSAction(nullptr) {
    if (properties)
        VLSAudioAction::initWithProperties(properties);
}

VLSAudioAction::~VLSAudioAction() {
    // Runs while m_audioHolder is still set, since the check returns at once without it. The
    // scheduler is cleared next so that a pending checkCleanup can't fire on a destroyed action,
    // and the holder is used for the last time before its count drops.
    checkCleanup(0.0f);
    engine::Director::shared().getScheduler().unscheduleAllForTarget(this);
    if (m_audioHolder) {
        m_audioHolder->stopForAction(this);
        m_audioHolder->decreaseReference();
        m_audioHolder = nullptr;
    }
}

VLS_DEFINE_CLASS_NAME(VLSAudioAction)

void VLSAudioAction::preloadData() {
    VLSAction::preloadData();
    VLSAudioHolder* holder = getAudioHolder();
    if (holder && holder->isPreload())
        holder->preloadData();
}

bool VLSAudioAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* n = properties->numberFor(kPropertyAudioHolderId))
        m_audioHolderId = VLSNumber::indexWithNumber(n);
    if (VLSNumber* n = properties->numberFor(kPropertyStopWithAction))
        m_stopWithAction = n->getBoolean();
    return true;
}

unsigned VLSAudioAction::getActionType() const {
    return kActionTypeAudio;
}

VLSAudioHolder* VLSAudioAction::getAudioHolder() {
    // Only a successful lookup is kept. A failed one is repeated on each call, and
    // m_reportedMissing holds the log to one line; a missing manager returns earlier and doesn't
    // use up that line.
    if (m_audioHolder)
        return m_audioHolder;
    VLSResourceManager* manager = getResourceManager();
    if (!manager)
        return nullptr;
    m_audioHolder = VLSAudioHolder::acquire(manager, m_audioHolderId);
    if (!m_audioHolder && !m_reportedMissing) {
        m_reportedMissing = true;
        VLSSymbol* symbol = getParentSymbol();
        engine::log("%s: audio action %u names no audio holder (resource %u); it plays nothing",
                    symbol ? symbol->getName().c_str() : "project", getIndex(), m_audioHolderId);
    }
    return m_audioHolder;
}

bool VLSAudioAction::isEffect() {
    VLSAudioHolder* holder = getAudioHolder();
    return holder && !holder->isBackgroundMusic();
}

// Decision: an action that names no audio holder would use a null holder in its start, play and
// stop; it runs and stops on time and plays nothing instead (one log line when first looked up).

void VLSAudioAction::startFunc() {
    VLSAction::startFunc();
    VLSAudioHolder* holder = getAudioHolder();
    if (!holder)
        return;
    // Neither branch asks whether music or sound effects are enabled; play() does. A current music
    // action is therefore interrupted, and an effect is listed as running, even when this action
    // itself stays silent.
    if (holder->isBackgroundMusic()) {
        VLSResourceManager* manager = getResourceManager();
        if (VLSBGMAction* current = manager ? manager->getCurrentBGMAction() : nullptr)
            current->interrupt();
    } else if (VLSSymbol* symbol = getParentSymbol()) {
        symbol->addRunningSoundEffect(this);
    }
}

void VLSAudioAction::play() {
    VLSAudioHolder* holder = getAudioHolder();
    if (!holder)
        return;
    if (holder->isBackgroundMusic()) {
        VLSResourceManager* manager = getResourceManager();
        if (!manager || !manager->isMusicEnabled())
            return;
    } else {
        // An effect without a parent symbol has no switch to obey and plays.
        VLSSymbol* symbol = getParentSymbol();
        if (symbol && !symbol->isSoundEffectEnabled())
            return;
    }
    // The second argument is the loop flag, which VLSBGMAction fills from its own property.
    holder->playForAction(this, false);
}

void VLSAudioAction::stopFunc() {
    if (VLSAudioHolder* holder = getAudioHolder()) {
        if (m_stopWithAction)
            holder->stopForAction(this);
        if (!holder->isBackgroundMusic()) {
            if (VLSSymbol* symbol = getParentSymbol())
                symbol->removeRunningSoundEffect(this);
        }
        if (!holder->isPreload()) {
            engine::Scheduler& scheduler = engine::Director::shared().getScheduler();
            // Unscheduling first restarts the delay when the action stops again before the check
            // has run: with stops at 0 and 1.5 seconds and a delay of 2 seconds, the check runs
            // once, at 3.5 seconds.
            scheduler.unschedule(this, &VLSAudioAction::checkCleanup);
            scheduler.scheduleOnce(this, &VLSAudioAction::checkCleanup, kVLSAudioCleanupDelay);
        }
        // The sound may play on to its end; it no longer belongs to this action.
        if (holder->getPlayingAction() == this)
            holder->setPlayingAction(nullptr);
    }
    VLSAction::stopFunc();
}

void VLSAudioAction::_interrupt() {
    if (VLSAudioHolder* holder = getAudioHolder())
        holder->stopForAction(this);
    VLSAction::_interrupt();
}

void VLSAudioAction::pause() {
    VLSAction::pause();
    VLSAudioHolder* holder = getAudioHolder();
    // The holder's pause() takes no action, so a stopped action must not call it: the holder may
    // by then be playing for another action.
    if (holder && isRunning())
        holder->pause();
}

void VLSAudioAction::resume() {
    VLSAction::resume();
    VLSAudioHolder* holder = getAudioHolder();
    if (holder && isRunning())
        holder->resume();
}

engine::FiniteTimeAction* VLSAudioAction::makeMidCCAction(bool /*universal*/, float /*scale*/) {
    // The wait, not the sound, sets the length. With a duration of 2 seconds and a sound of 5, the
    // sequence ends after 2 and the sound goes on for 3 more unless stop with action is set.
    return VLSCCSequence::createWithTwoActions(
        engine::CallFunc::create(this, &VLSAudioAction::play), VLSCCDelayTime::create(m_duration));
}

void VLSAudioAction::mute() {
    m_muted = true;
}

void VLSAudioAction::unmute() {
    m_muted = false;
}

void VLSAudioAction::checkCleanup(float /*seconds*/) {
    // Reads m_audioHolder directly so that a cleanup never acquires a holder. If the holder is
    // playing for some action by now, the cached data stays, and nothing here schedules another
    // check; the next stop does.
    if (!getResourceManager() || !m_audioHolder || m_audioHolder->getPlayingAction())
        return;
    clearCachedData();
}

} // namespace vorlen
