/*
 * Checks the ownership rules of value objects: new gives one reference, retain and release move
 * the count, and the object is destroyed when the last reference goes. A Probe reports its
 * destruction through an int outside it, since the object itself can't be asked afterwards. The
 * later tests cover the class names and the engine's Ref holding value objects.
 */
#include "engine/base/Ref.h"
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNull.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSObject.h"
#include "vorlen/core/VLSString.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::PoolTest;
using test::Probe;

class VLSObjectTest : public PoolTest {};

TEST_F(VLSObjectTest, NewObjectStartsWithOneReference) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    EXPECT_EQ(probe->getReferenceCount(), 1);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(VLSObjectTest, ReleaseDestroysOnlyWithTheLastReference) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    probe->retain();
    probe->retain();
    EXPECT_EQ(probe->getReferenceCount(), 3);
    probe->release();
    probe->release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(probe->getReferenceCount(), 1);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(VLSObjectTest, CopyIsANewObjectWithItsOwnCount) {
    auto* original = new VLSString("text");
    // With the original at 2, a copy that took over the count would show 2 instead of 1.
    original->retain();
    auto* copy = new VLSString(*original);
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getString(), "text");
    copy->release();
    EXPECT_EQ(original->getReferenceCount(), 2);
    original->release();
    original->release();
}

TEST_F(VLSObjectTest, AutoreleaseHandsTheReferenceToTheInnermostPool) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    VLSAutoreleasePool::pushPool();
    EXPECT_EQ(probe->autorelease(), probe);
    EXPECT_TRUE(VLSAutoreleasePool::currentPool().contains(probe));
    EXPECT_EQ(destroyed, 0);
    // Popping releases the one reference that came from new, so the test must not release the
    // probe itself.
    VLSAutoreleasePool::popPool();
    EXPECT_EQ(destroyed, 1);
}

// The writer tells values apart by these names; dictionaries must report the base name.
TEST_F(VLSObjectTest, ClassNamesNameEachClassAndDictionariesReportTheBase) {
    auto* dictionary = new VLSCodeDictionary();
    struct Case {
        const VLSObject* object;
        const char* name;
    } cases[] = {
        {VLSNumber::numberWithInteger(1), "VLSNumber"},
        {VLSString::stringWithString("a"), "VLSString"},
        {VLSArray::array(), "VLSArray"},
        {VLSNull::null(), "VLSNull"},
        {dictionary, "VLSObject"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object->getClassName(), c.name);
    // One process-wide constant per class.
    EXPECT_EQ(&VLSNumber::numberWithInteger(2)->getClassName(), &VLSNumber::className());
    // Addresses are compared, so an equal string held elsewhere would not pass.
    EXPECT_EQ(&dictionary->getClassName(), &VLSObject::className());
    dictionary->release();
}

// Value objects are held by the engine's Ref<T> like engine objects.
TEST_F(VLSObjectTest, RefResetIsSafeForTheSameValue) {
    auto* value = new VLSString("x");
    engine::Ref<VLSObject> slot;
    slot.reset(value);
    EXPECT_EQ(value->getReferenceCount(), 2);
    // The slot already holds one reference to this value, so the count must stay at 2 rather than
    // reach 3.
    slot.reset(value);
    EXPECT_EQ(value->getReferenceCount(), 2);
    slot.reset();
    EXPECT_EQ(value->getReferenceCount(), 1);
    // Held by the slot alone: setting it to itself must not destroy it on the way.
    slot = engine::adoptRef<VLSObject>(value);
    // adoptRef took over the last reference without adding one, so releasing before retaining
    // would drop the count from 1 to 0 and leave the slot with a destroyed object.
    slot.reset(slot.get());
    EXPECT_EQ(value->getReferenceCount(), 1);
    EXPECT_EQ(value->getClassName(), VLSString::className());
}

} // namespace
} // namespace vorlen
