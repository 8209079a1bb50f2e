#include "engine/base/Object.h"

#include "engine/base/ReleasePool.h"

#include <cassert>

namespace vorlen::engine {

namespace {
Object::DestructionHook g_destructionHook = nullptr;
} // namespace

void Object::setDestructionHook(DestructionHook hook) {
    g_destructionHook = hook;
}

Object::~Object() {
    if (m_watched && g_destructionHook)
        g_destructionHook(this);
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
