/*
 * Builds the engine action that plays a value over time, with an ease and an optional return. A
 * subclass supplies the plain action through makeGraphicCCAction; getGraphicCCAction keeps it,
 * attachTimingMode wraps it, and makeMidCCAction adds the delay and the reverse. getEndTime works
 * out the matching length from the same fields.
 */
#include "vorlen/actions/VLSIntervalGraphicAction.h"

#include "engine/actions/ActionInterval.h"
#include "vorlen/actions/VLSCCDelayTime.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/actions/VLSTimingMode.h"
#include "vorlen/core/VLSLimits.h"

namespace vorlen {

// The base gets null because the init called below starts with the base's own init and so reads
// its codes too.
VLSIntervalGraphicAction::VLSIntervalGraphicAction(VLSCodeDictionary* properties)
    : VLSGraphicAction(nullptr) {
    if (properties)
        VLSIntervalGraphicAction::initWithProperties(properties);
}

// The complete engine action (released by the action base) holds its own reference of the
// graphic engine action.
VLSIntervalGraphicAction::~VLSIntervalGraphicAction() = default;

bool VLSIntervalGraphicAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSGraphicAction::initWithProperties(properties);
    m_goesBack = readBoolean(properties, kPropertyGoesBack, m_goesBack);
    m_backDelay = readFloat(properties, kPropertyBackDelay, m_backDelay);
    m_timingMode = readInteger(properties, kPropertyTimingMode, m_timingMode);
    m_timingRate = readFloat(properties, kPropertyTimingRate, m_timingRate);
    m_flag406 = readBoolean(properties, kPropertyFlag406, m_flag406);
    return true;
}

float VLSIntervalGraphicAction::getEndTime() const {
    if (!m_goesBack)
        return m_startTime + m_duration;
    // Forward, the back delay twice (when it counts), backward.
    const float delays = m_backDelay > kVLSActionTimeTolerance ? 2.0f * m_backDelay : 0.0f;
    // With start 1, duration 2 and back delay 0.5 the end is 1 + 4 + 1 = 6.
    return m_startTime + 2.0f * m_duration + delays;
}

engine::FiniteTimeAction* VLSIntervalGraphicAction::makeMidCCAction(bool /*universal*/,
                                                                    float /*scale*/) {
    engine::FiniteTimeAction* eased = attachTimingMode(getGraphicCCAction());
    if (!eased || !m_goesBack)
        return eased;
    engine::FiniteTimeAction* forward = eased;
    // The same threshold as in getEndTime, so a delay too short to count is left out of both the
    // sequence and the computed time.
    if (m_backDelay > kVLSActionTimeTolerance) {
        forward = VLSCCSequence::createWithTwoActions(eased, VLSCCDelayTime::create(m_backDelay));
        if (!forward)
            return eased;
    }
    // Without an engine reverse the action plays its forward half alone (see the header).
    engine::FiniteTimeAction* backward = forward->reverse();
    // Returning eased rather than forward drops the delay that may already have been appended.
    if (!backward)
        return eased;
    return VLSCCSequence::createWithTwoActions(forward, backward);
}

engine::FiniteTimeAction* VLSIntervalGraphicAction::universalCCAction(float scale) {
    return makeMidCCAction(true, scale);
}

engine::FiniteTimeAction*
VLSIntervalGraphicAction::attachTimingMode(engine::FiniteTimeAction* action) {
    // The cast also yields null for a null action, which is then handed back as null.
    auto* interval = dynamic_cast<engine::ActionInterval*>(action);
    if (!interval)
        return action;
    return VLSTimingMode::attachTimingMode(interval, m_timingMode, m_timingRate);
}

engine::FiniteTimeAction* VLSIntervalGraphicAction::getGraphicCCAction() {
    // Once made, the same object is returned on each call, so a value or duration changed later
    // does not reach it.
    if (!m_graphicCCAction)
        m_graphicCCAction.reset(makeGraphicCCAction(false, 1.0f));
    return m_graphicCCAction.get();
}

} // namespace vorlen
