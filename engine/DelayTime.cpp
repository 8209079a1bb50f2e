/*
 * Builds autoreleased waits of a given duration; reversing one yields a new, separate wait of the
 * same length, or null on failure.
 */
#include "engine/DelayTime.h"

#include <new>

namespace vorlen::engine {

DelayTime* DelayTime::create(float duration) {
    auto* delay = new (std::nothrow) DelayTime();
    if (delay && delay->initWithDuration(duration)) {
        delay->autorelease();
        return delay;
    }
    if (delay)
        delay->release();
    return nullptr;
}

DelayTime* DelayTime::reverse() const {
    return create(m_duration);
}

} // namespace vorlen::engine
