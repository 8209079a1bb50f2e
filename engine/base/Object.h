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

    // Destruction watch: the destructor of an object marked watched calls the process-wide
    // hook, which a layer above installs (the scheduler drops the object's timers with it).
    using DestructionHook = void (*)(Object* destroyed);
    static void setDestructionHook(DestructionHook hook);
    void watchDestruction() { m_watched = true; }

private:
    int m_referenceCount = 1;
    bool m_watched = false;
};

} // namespace vorlen::engine
