/*
 * Checks how a resource reads its fields from a dictionary keyed by numeric codes, writes them
 * back through properties(), reports its class name and makes replicas. Code 100 holds the name,
 * 101 the index and 1 the class code. The index is one-based in the dictionary but zero-based in
 * memory, so several tests expect values that differ by one. The replica tests also pin down who
 * owns the copy, which depends on whether the source sits in a manager.
 */
#include "ResourcesTestSupport.h"
#include "ValueBuilders.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSNotificationObserver.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::dict;
using test::num;
using test::str;

// Gives each test its own autorelease pool, nested inside the base fixture's setup. The tests
// never release what dict() and properties() return.
class ResourceTest : public test::ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        VLSAutoreleasePool::pushPool();
    }
    void TearDown() override {
        // Mirrors SetUp in reverse: the pool is popped while the base fixture's state is still up.
        VLSAutoreleasePool::popPool();
        ResourcesTest::TearDown();
    }
};

// A class that does not override getClassName reports its base's name.
class UnnamedResource : public VLSResource {
public:
    UnnamedResource() : VLSResource(nullptr) {}
};

TEST_F(ResourceTest, ConstructorAppliesOnlyTheBaseCodesAndKeepsDefaultsForMissingOnes) {
    VLSResource plain(nullptr);
    EXPECT_EQ(plain.getName(), "");
    EXPECT_EQ(plain.getIndex(), VLSResource::kNoIndex);
    EXPECT_EQ(plain.getParentSymbol(), nullptr);
    EXPECT_EQ(plain.getResourceManager(), nullptr);
    EXPECT_FALSE(plain.isGlobal());

    VLSResource named(dict({{100, str("door")}, {101, num(7)}}));
    EXPECT_EQ(named.getName(), "door");
    // The stored 7 is one-based, so it reads back as 7 - 1 = 6.
    EXPECT_EQ(named.getIndex(), 6u);

    // 0 in a file means none; values of the wrong type count as absent.
    VLSResource none(dict({{101, num(0)}}));
    EXPECT_EQ(none.getIndex(), VLSResource::kNoIndex);
    // The types are swapped on purpose: the string "7" must not be parsed into an index.
    VLSResource wrongTypes(dict({{100, num(3)}, {101, str("7")}}));
    EXPECT_EQ(wrongTypes.getName(), "");
    EXPECT_EQ(wrongTypes.getIndex(), VLSResource::kNoIndex);
}

TEST_F(ResourceTest, PropertiesHoldTheClassCodeTheOneBasedIndexAndTheNameOnlyWhenSet) {
    VLSResource resource(nullptr);
    resource.setIndex(6);
    VLSCodeDictionary* properties = resource.properties();
    ASSERT_NE(properties, nullptr);
    // The cast gives null both for a missing key and for a value of another type, so the assert
    // below covers both.
    auto* code = dynamic_cast<VLSNumber*>(properties->getObjectForKey(1));
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->isKindOfInteger());
    EXPECT_EQ(code->getInteger(), 1000);
    auto* index = dynamic_cast<VLSNumber*>(properties->getObjectForKey(101));
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->getUnsignedInteger(), 7u);
    EXPECT_EQ(properties->getObjectForKey(100), nullptr);
    // Only codes 1 and 101 are present; an unset name is left out, not written as an empty string.
    EXPECT_EQ(properties->count(), 2u);

    VLSResource unnumbered(nullptr);
    unnumbered.setName("lamp");
    VLSCodeDictionary* other = unnumbered.properties();
    // Unlike the name, a missing index is still written, as 0.
    EXPECT_EQ(dynamic_cast<VLSNumber*>(other->getObjectForKey(101))->getUnsignedInteger(), 0u);
    EXPECT_EQ(dynamic_cast<VLSString*>(other->getObjectForKey(100))->getString(), "lamp");

    // What properties() writes reads back into the same fields.
    VLSResource copy(other);
    EXPECT_EQ(copy.getName(), "lamp");
    EXPECT_EQ(copy.getIndex(), VLSResource::kNoIndex);
}

TEST_F(ResourceTest, ClassNamesComeFromTheClassOrItsBase) {
    VLSResource resource(nullptr);
    EXPECT_EQ(resource.getClassName(), "VLSResource");
    // Comparing addresses shows that both calls return a reference to one shared string, not equal
    // copies.
    EXPECT_EQ(&resource.getClassName(), &VLSResource::className());
    VLSNotificationObserver observer(nullptr);
    EXPECT_EQ(observer.getClassName(), "VLSNotificationObserver");
    UnnamedResource unnamed;
    EXPECT_EQ(unnamed.getClassName(), "VLSResource");
    // A class outside the table encodes as code 0.
    EXPECT_EQ(dynamic_cast<VLSNumber*>(observer.properties()->getObjectForKey(1))->getInteger(), 0);
}

TEST_F(ResourceTest, ReplicaOfAGlobalResourceBecomesARuntimeResourceOfTheManager) {
    VLSResourceManager* manager = new VLSResourceManager("p", "", nullptr);
    VLSResource* source = new VLSResource(nullptr);
    source->setName("ball");
    source->setIndex(0);
    ASSERT_EQ(manager->addRuntimeResource(source), 0u);

    // Without a target, replicate() creates the new object itself.
    VLSResource* copy = source->replicate(nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->getName(), "ball");
    EXPECT_TRUE(copy->isGlobal());
    // A new slot and index of its own, never the source's.
    EXPECT_EQ(copy->getIndex(), 1u);
    EXPECT_EQ(manager->getResource(1), copy);
    EXPECT_EQ(copy->getResourceManager(), manager);
    // The single reference is the manager's, so the test releases only the manager and must not
    // touch source or copy afterwards.
    EXPECT_EQ(copy->getReferenceCount(), 1);
    manager->release();
}

TEST_F(ResourceTest, ReplicaIntoAGivenTargetOfAResourceWithoutContainerBelongsToTheCaller) {
    VLSResource source(dict({{100, str("note")}, {101, num(3)}}));
    VLSNotificationObserver* target = new VLSNotificationObserver(nullptr);
    VLSResource* copy = source.replicate(target);
    EXPECT_EQ(copy, target);
    EXPECT_EQ(copy->getName(), "note");
    // The source's index (3 - 1 = 2) is not carried over, because no manager has assigned the copy
    // a slot.
    EXPECT_EQ(copy->getIndex(), VLSResource::kNoIndex);
    EXPECT_FALSE(copy->isGlobal());
    EXPECT_EQ(copy->getReferenceCount(), 1);
    // copy and target are the same object, so one release drops its only reference.
    copy->release();
}

TEST_F(ResourceTest, DefaultHooksDoNothingAndInitWithPropertiesSucceeds) {
    VLSResource resource(nullptr);
    resource.preloadData();
    resource.clearCachedData();
    resource.prepareDestruct();
    resource.didFinishLoadingPhase();
    EXPECT_TRUE(resource.initWithProperties(dict({{100, str("x")}})));
    EXPECT_EQ(resource.getName(), "x");
    // Null properties count as success and leave the earlier name in place.
    EXPECT_TRUE(resource.initWithProperties(nullptr));
    EXPECT_EQ(resource.getName(), "x");
    VLSNotificationObserver observer(nullptr);
    observer.notify("anything");
    EXPECT_EQ(observer.getReferenceCount(), 1);
}

} // namespace
} // namespace vorlen
