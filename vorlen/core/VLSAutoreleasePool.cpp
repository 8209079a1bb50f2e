#include "vorlen/core/VLSAutoreleasePool.h"

#include "vorlen/core/VLSObject.h"

#include <algorithm>
#include <memory>

namespace vorlen {

struct VLSAutoreleasePool::Stack {
    std::unique_ptr<VLSAutoreleasePool> bottom{new VLSAutoreleasePool()};
    std::vector<std::unique_ptr<VLSAutoreleasePool>> pushed;
    // Closed pools kept for reuse, so a read that pushes and pops costs no allocation.
    std::vector<std::unique_ptr<VLSAutoreleasePool>> spare;
};

// Created on first use and never destroyed: objects may be autoreleased from static destructors
// at exit. Objects left in the bottom pool at exit stay reachable, so they are not leaks.
VLSAutoreleasePool::Stack& VLSAutoreleasePool::stack() {
    static Stack* pools = new Stack();
    return *pools;
}

VLSAutoreleasePool::~VLSAutoreleasePool() {
    drain();
}

void VLSAutoreleasePool::pushPool() {
    Stack& pools = stack();
    if (!pools.spare.empty()) {
        pools.pushed.push_back(std::move(pools.spare.back()));
        pools.spare.pop_back();
    } else {
        pools.pushed.push_back(std::unique_ptr<VLSAutoreleasePool>(new VLSAutoreleasePool()));
    }
}

void VLSAutoreleasePool::popPool() {
    Stack& pools = stack();
    if (pools.pushed.empty())
        return;
    pools.pushed.back()->drain();
    pools.spare.push_back(std::move(pools.pushed.back()));
    pools.pushed.pop_back();
}

void VLSAutoreleasePool::addObject(VLSObject* object) {
    if (object)
        currentPool().m_objects.push_back(object);
}

VLSAutoreleasePool& VLSAutoreleasePool::currentPool() {
    Stack& pools = stack();
    return pools.pushed.empty() ? *pools.bottom : *pools.pushed.back();
}

VLSAutoreleasePool& VLSAutoreleasePool::bottomPool() {
    return *stack().bottom;
}

void VLSAutoreleasePool::drainBottomPool() {
    bottomPool().drain();
}

int VLSAutoreleasePool::openPoolCount() {
    return static_cast<int>(stack().pushed.size());
}

void VLSAutoreleasePool::drain() {
    // Releasing may autorelease more objects into this pool; keep going until it is empty.
    std::vector<VLSObject*> batch;
    while (!m_objects.empty()) {
        batch.swap(m_objects);
        for (VLSObject* object : batch)
            object->release(); // the pool's drain: the one release it owes each object
        batch.clear();
    }
    // Keep the larger buffer so the next use of this pool does not grow it again.
    if (batch.capacity() > m_objects.capacity())
        m_objects.swap(batch);
}

bool VLSAutoreleasePool::contains(const VLSObject* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace vorlen
