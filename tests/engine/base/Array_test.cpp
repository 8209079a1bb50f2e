/*
 * Checks the ordered object array: insertion, removal, lookup by index and type, and the
 * references it holds. Values are created with one reference, handed to the array, which adds its
 * own, and then released by the test. Reference counts and a destruction counter show who still
 * owns what.
 */
#include "engine/base/Array.h"
#include "engine/base/Number.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>

using vorlen::engine::Array;
using vorlen::engine::Number;
using vorlen::engine::Object;
using vorlen::engine::String;

namespace {

// Counts destructions in an int owned by the test, which must outlive the probe.
class Probe : public Object {
public:
    explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

std::vector<std::string> texts(const Array& array) {
    std::vector<std::string> result;
    // The cast gives null for anything but a String, so pass only arrays of strings.
    for (Object* object : array)
        result.push_back(dynamic_cast<String*>(object)->getString());
    return result;
}

TEST(Array, InsertAndRemoveKeepOrder) {
    Array array;
    for (const char* text : {"a", "c"}) {
        auto* value = new String(text);
        array.addObject(value);
        value->release();
    }
    auto* b = new String("b");
    array.insertObject(b, 1);
    auto* z = new String("z");
    array.insertObject(z, 99); // past the end appends
    EXPECT_EQ(texts(array), (std::vector<std::string>{"a", "b", "c", "z"}));
    array.removeObjectAtIndex(0);
    array.removeObjectAtIndex(42); // out of range does nothing
    EXPECT_EQ(texts(array), (std::vector<std::string>{"b", "c", "z"}));
    EXPECT_TRUE(array.containsObject(b));
    // One reference comes from new and one from the array.
    EXPECT_EQ(b->getReferenceCount(), 2);
    b->release();
    z->release();
}

TEST(Array, OutOfRangeAndWrongTypeAccessGiveNull) {
    Array array;
    auto* number = new Number(1.5);
    array.addObject(number);
    number->release();
    array.addObject(nullptr);
    // Adding null is ignored, so only the number is counted.
    EXPECT_EQ(array.count(), 1u);
    EXPECT_EQ(array.objectAtIndex(1), nullptr);
    EXPECT_EQ(array.objectAtIndexAs<String>(0), nullptr);
    ASSERT_NE(array.objectAtIndexAs<Number>(0), nullptr);
    EXPECT_DOUBLE_EQ(array.objectAtIndexAs<Number>(0)->getDouble(), 1.5);
}

TEST(Array, TheSameObjectTwiceHoldsTwoReferences) {
    int destroyed = 0;
    auto* array = new Array();
    auto* probe = new Probe(&destroyed);
    array->addObject(probe);
    array->addObject(probe);
    // Three references become two here, both the array's. Removing one entry leaves one, and
    // releasing the array drops the last.
    probe->release();
    array->removeObjectAtIndex(0);
    EXPECT_EQ(destroyed, 0);
    array->release();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
