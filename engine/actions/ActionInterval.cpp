/*
 * Turns elapsed seconds into progress for update. Starting rewinds the clock, step advances it,
 * and isDone compares the same clock with the duration, so an action that is reused must be
 * started again first.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

ActionInterval* ActionInterval::create(float duration) {
    return makeAutoreleased<ActionInterval>(
        [&](ActionInterval& action) { return action.initWithDuration(duration); });
}

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    m_elapsed = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    // A zero or negative dt never moves the clock back, yet update still runs with the current
    // progress.
    if (dt > 0.0f)
        m_elapsed += dt;
    double t = 1.0;
    if (m_duration > 0.0f) {
        // With duration 2 and 2.5 seconds elapsed, the ratio 1.25 is cut to 1.
        t = m_elapsed / m_duration;
        if (t > 1.0)
            t = 1.0;
    }
    update(static_cast<float>(t));
}

bool ActionInterval::isDone() const {
    return m_elapsed >= m_duration;
}

ActionInterval* ActionInterval::reverse() const {
    return nullptr;
}

} // namespace vorlen::engine
