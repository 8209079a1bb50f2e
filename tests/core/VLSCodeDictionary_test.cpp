/*
 * Exercises a map from 32-bit codes to reference-counted objects: lookup, replacement, null
 * values, the order of the sorted pairs and the release of what the map holds. The dictionary
 * keeps its own reference to a stored value, so tests that create a Probe with new drop their
 * reference right after storing it and then read the destroyed counter to see when the dictionary
 * let go. Values made by the factories belong to the current autorelease pool, so no test releases
 * them.
 */
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <gtest/gtest.h>
#include <vector>

namespace vorlen {
namespace {

using test::Probe;

class VLSCodeDictionaryTest : public test::PoolTest {
protected:
    // Drops the values, so that a test can compare the order of the codes alone.
    static std::vector<std::uint32_t> keys(const VLSCodeDictionary::KeyValueList& list) {
        std::vector<std::uint32_t> result;
        for (const auto& pair : list)
            result.push_back(pair.first);
        return result;
    }
};

TEST_F(VLSCodeDictionaryTest, SetAndGetByCode) {
    VLSCodeDictionary dictionary;
    VLSString* name = VLSString::stringWithString("page");
    dictionary.setObjectForKey(name, 100);
    dictionary.setObjectForKey(VLSNumber::numberWithInteger(1011), 1);
    EXPECT_EQ(dictionary.getObjectForKey(100), name);
    EXPECT_EQ(static_cast<VLSNumber*>(dictionary.getObjectForKey(1))->getInteger(), 1011);
    EXPECT_EQ(dictionary.getObjectForKey(101), nullptr);
    EXPECT_EQ(dictionary.getObjectForKey(0), nullptr);
    EXPECT_EQ(dictionary.count(), 2u);
    // One reference belongs to the autorelease pool, the other to the dictionary.
    EXPECT_EQ(name->getReferenceCount(), 2);
}

TEST_F(VLSCodeDictionaryTest, StoringTheSameObjectAgainChangesNoCount) {
    VLSCodeDictionary dictionary;
    VLSString* value = VLSString::stringWithString("v");
    dictionary.setObjectForKey(value, 7);
    // The count must stay at 2, pool plus dictionary; a second retain without a matching release
    // would make it 3 and leak the string.
    dictionary.setObjectForKey(value, 7);
    EXPECT_EQ(value->getReferenceCount(), 2);
}

TEST_F(VLSCodeDictionaryTest, ReplacingReleasesTheOldValue) {
    int destroyed = 0;
    VLSCodeDictionary dictionary;
    auto* old = new Probe(&destroyed);
    dictionary.setObjectForKey(old, 3);
    // From here on the dictionary holds the only reference, so replacing the value must destroy
    // the probe.
    old->release();
    VLSString* replacement = VLSString::stringWithString("new");
    dictionary.setObjectForKey(replacement, 3);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(dictionary.getObjectForKey(3), replacement);
}

TEST_F(VLSCodeDictionaryTest, NullLeavesAnEmptyEntryThatCountsAsAbsent) {
    int destroyed = 0;
    VLSCodeDictionary dictionary;
    auto* probe = new Probe(&destroyed);
    dictionary.setObjectForKey(probe, 0x10);
    probe->release();
    dictionary.setObjectForKey(nullptr, 0x10);
    // Code 0x20 had no value before. Storing null still makes an entry for it, which is why two
    // pairs are listed below while count() is 0.
    dictionary.setObjectForKey(nullptr, 0x20);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(dictionary.getObjectForKey(0x10), nullptr);
    EXPECT_EQ(dictionary.count(), 0u);
    // The pairs list them, with no value.
    const auto list = dictionary.createSortedKeyValues();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].second, nullptr);
    EXPECT_EQ(list[1].second, nullptr);
}

// Codes are ordered as signed 32-bit numbers: 0xFFFFFFFF sorts as -1 and so comes before 2 and 16,
// and 0x80000000, the smallest value, leads the second list.
TEST_F(VLSCodeDictionaryTest, SortedPairsPutHighCodesFirst) {
    VLSCodeDictionary dictionary;
    VLSString* value = VLSString::stringWithString("v");
    for (std::uint32_t key : {0x10u, 0xFFFFFFFFu, 0x2u})
        dictionary.setObjectForKey(value, key);
    EXPECT_EQ(keys(dictionary.createSortedKeyValues()),
              (std::vector<std::uint32_t>{0xFFFFFFFFu, 0x2u, 0x10u}));

    VLSCodeDictionary mixed;
    for (std::uint32_t key : {5u, 0x80000000u, 0u, 0x7FFFFFFFu, 0xFFFFFFFEu, 0x80000001u, 3u})
        mixed.setObjectForKey(value, key);
    mixed.setObjectForKey(nullptr, 4);
    EXPECT_EQ(keys(mixed.createSortedKeyValues()),
              (std::vector<std::uint32_t>{0x80000000u, 0x80000001u, 0xFFFFFFFEu, 0u, 3u, 4u, 5u,
                                          0x7FFFFFFFu}));
}

TEST_F(VLSCodeDictionaryTest, InsertionInAnyOrderKeepsLookupsRight) {
    VLSCodeDictionary dictionary;
    std::vector<std::uint32_t> order;
    // 7919 and 200 share no factor, so the products visit each code from 0 to 199 exactly once in
    // scattered order: 0, 119, 38 and so on.
    for (std::uint32_t i = 0; i < 200; ++i)
        order.push_back((i * 7919u) % 200u);
    for (std::uint32_t key : order)
        dictionary.setObjectForKey(VLSNumber::numberWithUnsignedInteger(key), key);
    for (std::uint32_t key = 0; key < 200; ++key) {
        auto* number = static_cast<VLSNumber*>(dictionary.getObjectForKey(key));
        ASSERT_NE(number, nullptr) << key;
        EXPECT_EQ(number->getUnsignedInteger(), key);
    }
    EXPECT_EQ(dictionary.getObjectForKey(200), nullptr);
    EXPECT_EQ(dictionary.count(), 200u);
}

TEST_F(VLSCodeDictionaryTest, DestructionReleasesEveryValue) {
    int destroyed = 0;
    auto* dictionary = new VLSCodeDictionary();
    for (std::uint32_t key : {9u, 1u, 5u}) {
        auto* probe = new Probe(&destroyed);
        dictionary->setObjectForKey(probe, key);
        probe->release();
    }
    // An entry without a value has nothing to release, so the total stays at the three probes.
    dictionary->setObjectForKey(nullptr, 2);
    dictionary->release();
    EXPECT_EQ(destroyed, 3);
}

} // namespace
} // namespace vorlen
