#include "engine/base/ReleasePool.h"

#include "engine/base/Object.h"

#include <algorithm>
#include <memory>

namespace vorlen::engine {

namespace {

std::vector<std::unique_ptr<ReleasePool>>& stack() {
    // Never destroyed: objects may be autoreleased from static destructors at exit.
    static auto* pools = new std::vector<std::unique_ptr<ReleasePool>>();
    return *pools;
}

} // namespace

ReleasePool::~ReleasePool() {
    drain();
}

ReleasePool& ReleasePool::current() {
    auto& pools = stack();
    if (pools.empty())
        pools.emplace_back(new ReleasePool());
    return *pools.back();
}

void ReleasePool::push() {
    current(); // make sure the bottom pool exists
    stack().emplace_back(new ReleasePool());
}

void ReleasePool::pop() {
    auto& pools = stack();
    if (pools.size() <= 1) {
        current().drain();
        return;
    }
    pools.back()->drain();
    pools.pop_back();
}

int ReleasePool::depth() {
    current();
    return static_cast<int>(stack().size());
}

void ReleasePool::add(Object* object) {
    if (object)
        m_objects.push_back(object);
}

void ReleasePool::drain() {
    // Releasing may autorelease more objects into this pool; keep going until it is empty.
    std::vector<Object*> batch;
    while (!m_objects.empty()) {
        batch.swap(m_objects);
        for (Object* object : batch)
            object->release(); // the pool's own references, handed over by autorelease()
        batch.clear();
    }
}

bool ReleasePool::contains(const Object* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace vorlen::engine
