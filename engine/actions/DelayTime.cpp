/*
 * Leaves all timing to the inherited interval; reverse makes a new action from the current
 * m_duration.
 */
#include "engine/actions/DelayTime.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(
        [&](DelayTime& delay) { return delay.initWithDuration(duration); });
}

DelayTime* DelayTime::reverse() const {
    return create(m_duration);
}

} // namespace vorlen::engine
