/*
 * Checks the string-keyed dictionary: key order, replacement, removal, typed lookup and ownership
 * of its values. The dictionary keeps its own reference to each stored value, so the tests release
 * theirs after storing and then watch reference counts or a destruction counter. The last case
 * also uses the release pool to see how a created dictionary is kept alive.
 */
#include "engine/base/Dictionary.h"
#include "engine/base/Number.h"
#include "engine/base/ReleasePool.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>

using vorlen::engine::Dictionary;
using vorlen::engine::Number;
using vorlen::engine::Object;
using vorlen::engine::String;

namespace {

// An object that records its destruction.
class Probe : public Object {
public:
    explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST(Dictionary, KeepsFirstInsertionOrderWhenAKeyIsReplaced) {
    Dictionary dictionary;
    auto* a = new String("a");
    auto* b = new String("b");
    auto* c = new String("c");
    dictionary.setObject(a, "first");
    dictionary.setObject(b, "second");
    // Replacing the value must not move the key: "first" stays ahead of "second", and the count
    // stays at 2.
    dictionary.setObject(c, "first");
    EXPECT_EQ(dictionary.allKeys(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(dictionary.objectForKey("first"), c);
    EXPECT_EQ(dictionary.count(), 2u);
    // The replaced value lost the dictionary's reference.
    EXPECT_EQ(a->getReferenceCount(), 1);
    // One reference from new and one from the dictionary.
    EXPECT_EQ(c->getReferenceCount(), 2);
    a->release();
    b->release();
    c->release();
}

TEST(Dictionary, RemovingAKeyKeepsTheOthersReachableAndOrdered) {
    Dictionary dictionary;
    for (const char* key : {"a", "b", "c", "d"}) {
        auto* value = new String(key);
        dictionary.setObject(value, key);
        value->release();
    }
    // Removing from the middle shifts the later keys, so the lookups of "c" and "d" below show
    // that they still lead to their own values.
    dictionary.removeObjectForKey("b");
    dictionary.removeObjectForKey("missing");
    EXPECT_EQ(dictionary.allKeys(), (std::vector<std::string>{"a", "c", "d"}));
    for (const char* key : {"a", "c", "d"}) {
        auto* value = dictionary.objectForKeyAs<String>(key);
        ASSERT_NE(value, nullptr) << key;
        EXPECT_EQ(value->getString(), key);
    }
    EXPECT_EQ(dictionary.objectForKey("b"), nullptr);
    // A key added after a removal is found too.
    auto* e = new String("e");
    dictionary.setObject(e, "e");
    e->release();
    EXPECT_EQ(dictionary.objectForKeyAs<String>("e")->getString(), "e");
    EXPECT_EQ(dictionary.objectForKeyAs<String>("d")->getString(), "d");
}

TEST(Dictionary, SettingTheValueItAlreadyHoldsDoesNotDestroyIt) {
    int destroyed = 0;
    Dictionary dictionary;
    auto* probe = new Probe(&destroyed);
    dictionary.setObject(probe, "k");
    probe->release(); // the dictionary holds the only reference now
    // The old and new value are the same object with a single reference. Releasing the old one
    // before retaining the new one would destroy it in between.
    dictionary.setObject(dictionary.objectForKey("k"), "k");
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(dictionary.objectForKey("k"), probe);
}

TEST(Dictionary, NullValueRemovesTheKey) {
    Dictionary dictionary;
    auto* value = new String("v");
    dictionary.setObject(value, "k");
    value->release();
    // Storing null erases the entry rather than keeping a key with no value.
    dictionary.setObject(nullptr, "k");
    EXPECT_EQ(dictionary.count(), 0u);
    EXPECT_EQ(dictionary.objectForKey("k"), nullptr);
}

TEST(Dictionary, TypedLookupRefusesAValueOfAnotherType) {
    Dictionary dictionary;
    // The explicit type selects the integer kind among the number constructors.
    auto* number = new Number(std::int64_t{7});
    dictionary.setObject(number, "n");
    number->release();
    // A type mismatch gives null, just as an absent key does, so null alone does not tell the two
    // apart.
    EXPECT_EQ(dictionary.objectForKeyAs<String>("n"), nullptr);
    ASSERT_NE(dictionary.objectForKeyAs<Number>("n"), nullptr);
    EXPECT_EQ(dictionary.objectForKeyAs<Number>("n")->getInt64(), 7);
}

TEST(Dictionary, ReleasesEveryValueWhenDestroyed) {
    int destroyed = 0;
    {
        auto* dictionary = new Dictionary();
        for (const char* key : {"x", "y", "z"}) {
            auto* probe = new Probe(&destroyed);
            dictionary->setObject(probe, key);
            probe->release();
        }
        // Removal destroys the probe for "y" at once. Releasing the dictionary destroys the other
        // two, which makes 3.
        dictionary->removeObjectForKey("y");
        EXPECT_EQ(destroyed, 1);
        dictionary->release();
    }
    EXPECT_EQ(destroyed, 3);
}

TEST(Dictionary, CreateIsAutoreleased) {
    // A pool of its own lets the test choose when the created dictionary loses the pool's
    // reference.
    vorlen::engine::ReleasePool::push();
    Dictionary* dictionary = Dictionary::create();
    EXPECT_TRUE(vorlen::engine::ReleasePool::current().contains(dictionary));
    // Without this retain, pop would drop the only reference and the count below would be read
    // from a destroyed object.
    dictionary->retain();
    vorlen::engine::ReleasePool::pop();
    EXPECT_EQ(dictionary->getReferenceCount(), 1);
    dictionary->release();
}

} // namespace
