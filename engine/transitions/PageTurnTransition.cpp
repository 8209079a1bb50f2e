/*
 * Expresses both directions of a page turn as one curl amount, which rises with progress forwards
 * and falls backwards.
 */
#include "engine/transitions/PageTurnTransition.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

PageTurnTransition* PageTurnTransition::create(float duration, Scene* inScene, bool backwards) {
    return makeAutoreleased<PageTurnTransition>([&](PageTurnTransition& t) {
        t.m_backwards = backwards;
        return t.initWithDuration(duration, inScene);
    });
}

float PageTurnTransition::getCurl() const {
    // At p = 0.25 the curl is 0.25 forwards and 0.75 backwards.
    return m_backwards ? 1.0f - getProgress() : getProgress();
}

} // namespace vorlen::engine
