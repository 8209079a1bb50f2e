/*
 * Turns the progress of an interval into elapsed seconds for a handler, measuring each update from
 * the progress that the one before it left in m_lastProgress.
 */
#include "vorlen/actions/VLSCCTickingAction.h"

#include "engine/base/Autoreleased.h"
#include "vorlen/graphics/VLSTickHandler.h"

namespace vorlen {

VLSCCTickingAction* VLSCCTickingAction::actionWithHandler(VLSTickHandler* handler, float duration) {
    return engine::makeAutoreleased<VLSCCTickingAction>(
        [&](VLSCCTickingAction& action) { return action.initWithHandler(handler, duration); });
}

bool VLSCCTickingAction::initWithHandler(VLSTickHandler* handler, float duration) {
    if (!handler || !initWithDuration(duration))
        return false;
    m_handler = handler;
    m_lastProgress = 0.0f;
    return true;
}

void VLSCCTickingAction::startWithTarget(engine::Node* target) {
    VLSPausable<engine::ActionInterval>::startWithTarget(target);
    // Must come before update(0): a repeated run would otherwise open with a negative tick,
    // measured from the end of the last run.
    m_lastProgress = 0.0f;
    update(0.0f);
}

void VLSCCTickingAction::update(float t) {
    const float last = m_lastProgress;
    // Stored before the handler runs. With duration 2, going from 0.25 to 0.5 ticks 0.5 seconds.
    m_lastProgress = t;
    if (m_handler)
        m_handler->updateTick((t - last) * getDuration(), this);
}

void VLSCCTickingAction::stop() {
    VLSPausable<engine::ActionInterval>::stop();
    if (m_handler)
        m_handler->endTick(this);
}

} // namespace vorlen
