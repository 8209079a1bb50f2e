#pragma once

// Release pools for engine objects. One pool always exists at the bottom of the stack, so an
// object autoreleased outside the frame loop (the launch callback, host entry points between
// frames) lives until the next drain. The director drains the current pool at the end of every
// frame; code that makes many temporaries may push a pool of its own and pop it.

#include <vector>

namespace vorlen::engine {

class Object;

class ReleasePool {
public:
    ReleasePool(const ReleasePool&) = delete;
    ReleasePool& operator=(const ReleasePool&) = delete;
    ~ReleasePool();

    // The innermost open pool (the bottom pool when none was pushed).
    static ReleasePool& current();
    // Opens a new innermost pool.
    static void push();
    // Drains and closes the innermost pool; the bottom pool is drained but never closed.
    static void pop();
    // Number of open pools, the bottom one included.
    static int depth();

    // Takes over one reference of the object.
    void add(Object* object);
    // Releases every object once, in the order added. Objects autoreleased while draining land
    // in this pool again and are released in the same drain.
    void drain();
    bool contains(const Object* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    ReleasePool() = default;
    std::vector<Object*> m_objects;
};

} // namespace vorlen::engine
