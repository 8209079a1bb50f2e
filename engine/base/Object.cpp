#include "engine/base/Object.h"

#include "engine/base/ReleasePool.h"
#include "engine/scene/Scheduler.h"

#include <cassert>

namespace vorlen::engine {

Object::~Object() {
    if (m_watchedByScheduler)
        Scheduler::targetDestroyed(this);
}

void Object::retain() {
    assert(m_referenceCount > 0);
    ++m_referenceCount;
}

void Object::release() {
    assert(m_referenceCount > 0);
    if (--m_referenceCount == 0)
        delete this;
}

Object* Object::autorelease() {
    ReleasePool::current().add(this);
    return this;
}

} // namespace vorlen::engine
