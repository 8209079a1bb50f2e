/*
 * Checks when autorelease pools release their objects: on pop, on drain, when nested, and when no
 * pool has been pushed. The pool stack and the bottom pool are static state shared by all tests in
 * the process, so each test that pushes a pool also pops it. Probes record their destruction in
 * local variables, which must therefore outlive the pool that holds the probes.
 */
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSNumber.h"

#include <gtest/gtest.h>
#include <vector>

namespace vorlen {
namespace {

using test::Probe;

// Records the order in which objects are destroyed.
class OrderedProbe : public VLSObject {
public:
    OrderedProbe(std::vector<int>* log, int id) : m_log(log), m_id(id) {}
    ~OrderedProbe() override { m_log->push_back(m_id); }

private:
    std::vector<int>* m_log;
    int m_id;
};

// Autoreleases another object from its destructor, as containers of temporaries do.
class ChainProbe : public VLSObject {
public:
    // Takes over the caller's reference without retaining; the destructor passes that reference on
    // to the current pool.
    explicit ChainProbe(VLSObject* next) : m_next(next) {}
    ~ChainProbe() override { m_next->autorelease(); }

private:
    VLSObject* m_next;
};

TEST(VLSAutoreleasePoolTest, PopReleasesEveryObjectOnceInTheOrderAdded) {
    std::vector<int> log;
    VLSAutoreleasePool::pushPool();
    for (int id = 0; id < 4; ++id)
        (new OrderedProbe(&log, id))->autorelease();
    EXPECT_EQ(VLSAutoreleasePool::currentPool().size(), 4u);
    // Autoreleasing only hands the reference over, so nothing is destroyed before the pop.
    EXPECT_TRUE(log.empty());
    VLSAutoreleasePool::popPool();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST(VLSAutoreleasePoolTest, RetainedObjectOutlivesThePool) {
    int destroyed = 0;
    VLSAutoreleasePool::pushPool();
    auto* probe = new Probe(&destroyed);
    probe->autorelease();
    // The probe now has two references, and the pop takes away only the one the pool was given.
    probe->retain();
    VLSAutoreleasePool::popPool();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(probe->getReferenceCount(), 1);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(VLSAutoreleasePoolTest, NestedPoolsReleaseOnlyTheirOwnObjects) {
    int outer = 0;
    int inner = 0;
    // Depths are compared with this starting value, so the test doesn't depend on how many pools
    // are already open.
    const int depth = VLSAutoreleasePool::openPoolCount();
    VLSAutoreleasePool::pushPool();
    (new Probe(&outer))->autorelease();
    VLSAutoreleasePool::pushPool();
    EXPECT_EQ(VLSAutoreleasePool::openPoolCount(), depth + 2);
    (new Probe(&inner))->autorelease();
    VLSAutoreleasePool::popPool();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 0);
    VLSAutoreleasePool::popPool();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(VLSAutoreleasePool::openPoolCount(), depth);
}

TEST(VLSAutoreleasePoolTest, ObjectsAutoreleasedWhileDrainingAreReleasedToo) {
    int destroyed = 0;
    VLSAutoreleasePool::pushPool();
    auto* last = new Probe(&destroyed);
    (new ChainProbe(last))->autorelease();
    // Destroying the first probe adds the second to a pool while this one is being emptied. The
    // pop must pick up such late additions, or they would leak or move to another pool.
    VLSAutoreleasePool::popPool();
    EXPECT_EQ(destroyed, 1);
    // The object is already destroyed here, so only its address may be used.
    EXPECT_EQ(VLSAutoreleasePool::bottomPool().contains(last), false);
}

// With no pool pushed, autoreleased values go to the bottom pool: they stay alive until it is
// drained, so the caller can retain them, and draining it frees the rest.
TEST(VLSAutoreleasePoolTest, WithNoPoolOpenValuesLiveUntilTheBottomPoolIsDrained) {
    // The bottom pool isn't included in this count, so zero means that autoreleased values will
    // land there.
    ASSERT_EQ(VLSAutoreleasePool::openPoolCount(), 0);
    // Earlier code may have left objects in the bottom pool, and the exact sizes checked below
    // need it to start empty.
    VLSAutoreleasePool::drainBottomPool();
    int kept = 0;
    int dropped = 0;
    auto* keep = new Probe(&kept);
    keep->autorelease();
    (new Probe(&dropped))->autorelease();
    VLSNumber* number = VLSNumber::numberWithInteger(7);
    EXPECT_EQ(&VLSAutoreleasePool::currentPool(), &VLSAutoreleasePool::bottomPool());
    // The three are the two probes and the number, which its factory method autoreleased.
    EXPECT_EQ(VLSAutoreleasePool::bottomPool().size(), 3u);
    EXPECT_EQ(number->getInteger(), 7);
    // This second reference lets the probe survive the drain, while the other one is destroyed by
    // it.
    keep->retain();

    // Popping with no pool pushed changes nothing.
    VLSAutoreleasePool::popPool();
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(VLSAutoreleasePool::bottomPool().size(), 3u);

    VLSAutoreleasePool::drainBottomPool();
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(VLSAutoreleasePool::bottomPool().size(), 0u);
    keep->release();
    EXPECT_EQ(kept, 1);
}

TEST(VLSAutoreleasePoolTest, DrainEmptiesOnePoolAndKeepsItOpen) {
    int destroyed = 0;
    VLSAutoreleasePool::pushPool();
    (new Probe(&destroyed))->autorelease();
    VLSAutoreleasePool::currentPool().drain();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(VLSAutoreleasePool::currentPool().size(), 0u);
    // Taken after the drain: had that closed the pool, the pop below would not lower the count by
    // one.
    const int depth = VLSAutoreleasePool::openPoolCount();
    (new Probe(&destroyed))->autorelease();
    VLSAutoreleasePool::popPool();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(VLSAutoreleasePool::openPoolCount(), depth - 1);
}

TEST(VLSAutoreleasePoolTest, NullIsNotAdded) {
    VLSAutoreleasePool::pushPool();
    VLSAutoreleasePool::addObject(nullptr);
    // A null must not take up a slot, since the pool would later try to release it.
    EXPECT_EQ(VLSAutoreleasePool::currentPool().size(), 0u);
    VLSAutoreleasePool::popPool();
}

} // namespace
} // namespace vorlen
