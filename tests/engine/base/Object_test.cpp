/*
 * Checks the reference-counted base class, the stack of release pools and how the frame loop
 * drains them. An autoreleased object stays alive until its pool drains, either explicitly, on pop
 * or at the end of a frame. Each object sets a flag in the test when destroyed, so the flags show
 * the exact moment.
 */
#include "engine/base/Object.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "tests/engine/SceneTestSupport.h"

namespace {

using namespace scene_test;

// Has a virtual table and data of its own, so as first base it places Object at a nonzero offset
// inside Resource.
struct Interface {
    virtual ~Interface() = default;
    virtual void poke() {}
    int payload = 42;
};

struct Resource : Interface, Object {
    explicit Resource(bool* destroyed) : m_destroyed(destroyed) {}
    ~Resource() override { *m_destroyed = true; }
    bool* m_destroyed;
};

TEST(ObjectBase, WorksAsSecondBaseThroughRetainReleaseAndAutorelease) {
    bool destroyed = false;
    auto* r = new Resource(&destroyed);
    Object* asObject = r;
    ASSERT_NE(static_cast<void*>(asObject), static_cast<void*>(r)); // a real second base
    asObject->retain();
    EXPECT_EQ(r->getReferenceCount(), 2);
    asObject->release();
    EXPECT_FALSE(destroyed);
    // Autorelease hands the reference over to the pool and returns the same pointer. Nothing is
    // destroyed before the drain.
    EXPECT_EQ(asObject->autorelease(), asObject);
    EXPECT_FALSE(destroyed);
    ReleasePool::current().drain();
    EXPECT_TRUE(destroyed);
}

TEST(ObjectBase, RunTimeTypesWorkThroughTheBase) {
    bool destroyed = false;
    Object* o = new Resource(&destroyed);
    EXPECT_NE(dynamic_cast<Resource*>(o), nullptr);
    // This casts sideways between two bases, so the pointer must be adjusted. Reading 42 shows
    // that it lands on the right part.
    EXPECT_EQ(dynamic_cast<Interface*>(o)->payload, 42);
    EXPECT_EQ(dynamic_cast<Node*>(o), nullptr);
    o->release();
    EXPECT_TRUE(destroyed);
}

TEST(ReleasePoolStack, PushedPoolDrainsOnPopAndBottomPoolStays) {
    bool inner = false, outer = false;
    // Compared relatively, because the test does not assume how many pools are already open.
    const int depth = ReleasePool::depth();
    (new Resource(&outer))->autorelease();
    ReleasePool::push();
    EXPECT_EQ(ReleasePool::depth(), depth + 1);
    (new Resource(&inner))->autorelease();
    ReleasePool::pop();
    EXPECT_TRUE(inner);
    EXPECT_FALSE(outer);
    ReleasePool::pop(); // the bottom pool drains but is never closed
    EXPECT_TRUE(outer);
    EXPECT_EQ(ReleasePool::depth(), depth);
}

class ObjectInLoop : public EngineTest {};

TEST_F(ObjectInLoop, FrameEndDrainsThePool) {
    bool destroyed = false;
    (new Resource(&destroyed))->autorelease();
    EXPECT_FALSE(destroyed);
    frames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(ObjectInLoop, ObjectsAutoreleasedDuringAFrameLiveUntilItsEnd) {
    bool destroyed = false;
    bool aliveInFrame = false;
    director().queueInput([&] { (new Resource(&destroyed))->autorelease(); });
    // The flag starts false, so it turns true only if the hook runs before the object is
    // destroyed.
    director().setAudioHook([&](float) { aliveInFrame = !destroyed; });
    frames(1);
    EXPECT_TRUE(aliveInFrame);
    EXPECT_TRUE(destroyed);
}

} // namespace
