/*
 * Checks the order of elements in VLSArray and the references it holds on them. Strings from the
 * factory start with one reference that belongs to the autorelease pool, so the expected counts
 * are that one plus one for each place an array holds the string. Where destruction itself
 * matters, a Probe counts it through a pointer to a local integer.
 */
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSString.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::Probe;

class VLSArrayTest : public test::PoolTest {
protected:
    // Texts of the array's elements, in order.
    static std::string texts(const VLSArray& array) {
        std::string all;
        // The cast is unchecked, so this helper is only for arrays whose elements are all strings.
        for (const VLSObject* element : array)
            all += static_cast<const VLSString*>(element)->getString();
        return all;
    }
};

TEST_F(VLSArrayTest, AddRetainsAndIgnoresNull) {
    VLSArray* array = VLSArray::array();
    EXPECT_TRUE(VLSAutoreleasePool::currentPool().contains(array));
    VLSString* a = VLSString::stringWithString("a");
    array->addObject(a);
    EXPECT_EQ(a->getReferenceCount(), 2);
    array->addObject(nullptr);
    EXPECT_EQ(array->count(), 1u);
    array->addObject(a);
    EXPECT_EQ(array->count(), 2u);
    // Duplicates are kept, and each occurrence holds its own reference: one for the pool and two
    // for the array.
    EXPECT_EQ(a->getReferenceCount(), 3);
    EXPECT_EQ(array->getObjectAtIndex(1), a);
}

TEST_F(VLSArrayTest, InsertBeforeAPositionOrAtTheEnd) {
    VLSArray array;
    array.addObject(VLSString::stringWithString("b"));
    array.insertObjectAtIndex(VLSString::stringWithString("a"), 0);
    // Index 2 equals the count at this point, so "d" is appended; "c" then goes in before it,
    // taking "abd" to "abcd".
    array.insertObjectAtIndex(VLSString::stringWithString("d"), 2);
    array.insertObjectAtIndex(VLSString::stringWithString("c"), 2);
    array.insertObjectAtIndex(nullptr, 1);
    EXPECT_EQ(texts(array), "abcd");
    // A position beyond the count appends rather than writing out of bounds.
    array.insertObjectAtIndex(VLSString::stringWithString("e"), 99);
    EXPECT_EQ(texts(array), "abcde");
}

TEST_F(VLSArrayTest, RemoveReleasesAndClosesTheGap) {
    int destroyed = 0;
    VLSArray array;
    auto* probe = new Probe(&destroyed);
    array.addObject(VLSString::stringWithString("x"));
    array.addObject(probe);
    probe->release(); // the array holds the only reference now
    array.addObject(VLSString::stringWithString("y"));
    // Removing the probe drops its last reference, and "y" moves from index 2 to 1.
    array.removeObjectAtIndex(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(texts(array), "xy");
    array.removeObjectAtIndex(5); // ignored
    EXPECT_EQ(array.count(), 2u);
    // Index 2 is now one past the end, and reading there gives null.
    EXPECT_EQ(array.getObjectAtIndex(2), nullptr);
}

TEST_F(VLSArrayTest, CopyAndAppendRetainEveryElement) {
    VLSArray source;
    VLSString* a = VLSString::stringWithString("a");
    VLSString* b = VLSString::stringWithString("b");
    source.addObject(a);
    source.addObject(b);
    VLSArray copy(source);
    EXPECT_EQ(texts(copy), "ab");
    EXPECT_EQ(copy.getReferenceCount(), 1);
    // The pool, the source and the copy hold one reference each. The copy shares the elements but
    // has a reference count of its own, starting at 1.
    EXPECT_EQ(a->getReferenceCount(), 3);
    copy.addObjectsFromArray(&source);
    copy.addObjectsFromArray(nullptr);
    EXPECT_EQ(texts(copy), "abab");
    // Appending an array to itself must add only the elements present at the start, although the
    // array grows meanwhile: four become eight.
    copy.addObjectsFromArray(&copy);
    EXPECT_EQ(texts(copy), "abababab");
    // One for the pool, one for the source and four for the occurrences in the copy.
    EXPECT_EQ(a->getReferenceCount(), 1 + 1 + 4);
}

TEST_F(VLSArrayTest, ClearAndDestructionReleaseEveryElement) {
    int destroyed = 0;
    auto* array = new VLSArray();
    for (int i = 0; i < 3; ++i) {
        auto* probe = new Probe(&destroyed);
        array->addObject(probe);
        probe->release();
    }
    array->clear();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(array->count(), 0u);
    // A cleared array must remain usable, so it takes a new element. Releasing the array's last
    // reference then destroys that element too, bringing the count to 4.
    auto* probe = new Probe(&destroyed);
    array->addObject(probe);
    probe->release();
    array->release();
    EXPECT_EQ(destroyed, 4);
}

} // namespace
} // namespace vorlen
