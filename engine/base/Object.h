#pragma once

// Reference-counted base of every engine object (nodes, actions, textures, dictionaries) and of
// the player's resources. Works as a second base class: every operation goes through `this`
// of this subobject and destruction is through the virtual destructor.

namespace vorlen::engine {

class Object {
public:
    Object() = default;
    // A copy starts with its own single reference and no timers.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // Adds one reference.
    void retain();
    // Drops one reference; the object is destroyed when the last one goes.
    void release();
    // Hands one reference to the innermost release pool, which drops it when drained.
    // Returns this, for chaining from factories.
    Object* autorelease();

    int getReferenceCount() const { return m_referenceCount; }

private:
    friend class Scheduler;
    int m_referenceCount = 1;
    // Set once a scheduler has held a timer for this object; the destructor then tells the
    // schedulers so that they drop its timers.
    bool m_watchedByScheduler = false;
};

// Retains a new value and releases the old one, in that order, so that assigning the held value
// to itself is safe.
template <typename T>
void assignRetained(T*& slot, T* value) {
    if (value)
        value->retain();
    if (slot)
        slot->release();
    slot = value;
}

} // namespace vorlen::engine
