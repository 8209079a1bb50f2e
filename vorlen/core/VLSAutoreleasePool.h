#pragma once

// Autorelease pools of the value objects: a process-wide stack of pools, each a list of object
// references that it releases once.
//
// No pool open: a bottom pool always exists under the stack and takes every object autoreleased
// while no pool is pushed (resources and script values that encode themselves outside a file
// read). Such objects live until the bottom pool is drained, so a caller can retain what it
// keeps; whoever owns the frame loop drains it once per frame with drainBottomPool(), as the
// engine does with its own pools. popPool() never closes the bottom pool.
//
// All of it runs on the engine's thread; there is no locking.

#include <cstddef>
#include <vector>

namespace vorlen {

class VLSObject;

class VLSAutoreleasePool {
public:
    VLSAutoreleasePool(const VLSAutoreleasePool&) = delete;
    VLSAutoreleasePool& operator=(const VLSAutoreleasePool&) = delete;
    ~VLSAutoreleasePool();

    // Opens a new, empty pool on top of the stack.
    static void pushPool();
    // Releases every object of the innermost pushed pool once, in the order added, and closes
    // it. Objects autoreleased while it drains land in the same pool and are released too. With
    // no pushed pool it does nothing (the bottom pool stays as it is).
    static void popPool();
    // Appends the object to the innermost pool (the bottom pool when none is pushed). A null
    // object is ignored.
    static void addObject(VLSObject* object);

    // The innermost pool: the top pushed pool, or the bottom pool.
    static VLSAutoreleasePool& currentPool();
    // The pool under the stack that is never closed.
    static VLSAutoreleasePool& bottomPool();
    // Drains the bottom pool.
    static void drainBottomPool();
    // Number of pushed pools (the bottom pool not counted).
    static int openPoolCount();

    // Releases every object of this pool once, in the order added, and empties it.
    void drain();
    std::size_t size() const { return m_objects.size(); }
    bool contains(const VLSObject* object) const;

private:
    struct Stack;
    static Stack& stack();

    VLSAutoreleasePool() = default;
    std::vector<VLSObject*> m_objects;
};

} // namespace vorlen
