/*
 * Checks an array of resource indexes that turns each item into a resource only when it is needed.
 * Most tests pair the array with a small container that counts how often each index is asked for,
 * which shows when an item is resolved and whether the result is kept. Text uses one-based numbers
 * and the array zero-based ones, so "3,1" becomes 2 and 0. The array borrows its resources: the
 * container or the test keeps the references.
 */
#include "ResourcesTestSupport.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceContainer.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace vorlen {
namespace {

// A table of named resources that counts how often each index is asked for.
class CountingContainer : public VLSResourceContainer {
public:
    // Resource i sits in slot i with index i and the name "r" followed by i. The table owns the
    // one reference that comes from new.
    explicit CountingContainer(unsigned size) {
        for (unsigned i = 0; i < size; ++i) {
            auto* resource = new VLSResource(nullptr);
            resource->setIndex(i);
            resource->setName("r" + std::to_string(i));
            m_table.push_back(resource);
        }
    }
    ~CountingContainer() override {
        for (VLSResource* resource : m_table) {
            // A slot blanked by removeRuntimeResource is null and was released there already.
            if (resource)
                resource->release();
        }
    }
    VLSResource* getResource(std::uint32_t index) override {
        // Counted before the range check, so a question for an index outside the table shows up in
        // the counts too.
        ++asked[index];
        return index < m_table.size() ? m_table[index] : nullptr;
    }
    std::uint32_t addRuntimeResource(VLSResource* resource) override {
        // The table takes over the caller's reference without a retain, while
        // replaceRuntimeResource below adds one of its own.
        m_table.push_back(resource);
        return static_cast<std::uint32_t>(m_table.size() - 1);
    }
    void removeRuntimeResource(std::uint32_t index) override {
        m_table[index]->release();
        m_table[index] = nullptr;
    }
    void replaceRuntimeResource(std::uint32_t index, VLSResource* resource) override {
        // Retained before the old one is released, so replacing a resource with itself cannot
        // destroy it in between.
        resource->retain();
        m_table[index]->release();
        m_table[index] = resource;
    }
    VLSResource* at(unsigned index) const { return m_table[index]; }

    std::map<std::uint32_t, int> asked;

private:
    std::vector<VLSResource*> m_table;
};

TEST(VLSResourceArray, ReadFromTextResolvesOneBasedIndexesInOrder) {
    CountingContainer container(4);
    // The 2 adds no items of its own: the count is 2 after two numbers have been read.
    VLSResourceArray array(&container, nullptr, 2);
    VLSString("3,1").getResourceArray(&array);
    ASSERT_EQ(array.count(), 2u);
    EXPECT_EQ(array.positionAt(0), 2u);
    EXPECT_EQ(array.positionAt(1), 0u);
    EXPECT_EQ(array.getResourceAtIndex(0), container.at(2));
    EXPECT_EQ(array.getResourceAtIndex(1), container.at(0));
    // The array writes itself back the same way, and holds no references.
    EXPECT_EQ(VLSString(&array).getString(), "3,1");
    // The one reference is the container's, although the array has resolved this item and been
    // written out as text.
    EXPECT_EQ(container.at(2)->getReferenceCount(), 1);
}

TEST(VLSResourceArray, ItemsResolveOnceAndPreloadAllWorksOnlyTheFirstTime) {
    CountingContainer container(3);
    VLSResourceArray array(&container, nullptr, 0);
    array.pushBack(0u);
    array.pushBack(2u);
    array.pushBack(0u);
    // Pushing an index only stores it; the container is not asked yet.
    EXPECT_TRUE(container.asked.empty());
    EXPECT_FALSE(array.isResolved());
    array.preloadAll();
    array.preloadAll();
    EXPECT_TRUE(array.isResolved());
    // Results are kept per item and not per index, so the items 0, 2, 0 lead to two questions for
    // index 0 and one for index 2. The second preloadAll adds none.
    EXPECT_EQ(container.asked[0], 2); // two items of index 0, each once
    EXPECT_EQ(container.asked[2], 1);
    array.getResourceAtIndex(1);
    EXPECT_EQ(container.asked[2], 1);
}

TEST(VLSResourceArray, IndexOutsideTheContainerGivesNullAndIsAskedAgain) {
    CountingContainer container(2);
    VLSResourceArray array(&container, nullptr, 0);
    array.pushBack(5u);
    EXPECT_EQ(array.getResourceAtIndex(0), nullptr);
    EXPECT_EQ(array.getResourceAtIndex(0), nullptr);
    // A null result is not kept, so an index that is filled later can still be found.
    EXPECT_EQ(container.asked[5], 2);
    EXPECT_EQ(array.getResourceAtIndex(1), nullptr); // no such position
    EXPECT_EQ(array.removeResourceAtIndex(3), nullptr);
    // "0" in a file reads as none.
    VLSResourceArray none(&container, nullptr, 0);
    // Numbers in text start at 1, which leaves 0 free to mean no resource. The item still takes a
    // place in the array, so the count is 1.
    VLSString("0").getResourceArray(&none);
    ASSERT_EQ(none.count(), 1u);
    EXPECT_EQ(none.positionAt(0), VLSResource::kNoIndex);
    EXPECT_EQ(none.getResourceAtIndex(0), nullptr);
}

TEST(VLSResourceArray, PositionOfAResourceIndexIsTheFirstMatchOrMinusOne) {
    // No container is needed, because the search compares the stored indexes and resolves nothing.
    VLSResourceArray array(nullptr, nullptr, 0);
    for (std::uint32_t index : {4u, 7u, 4u})
        array.pushBack(index);
    EXPECT_EQ(array.getIndexOfVlsIndex(4), 0);
    EXPECT_EQ(array.getIndexOfVlsIndex(7), 1);
    EXPECT_EQ(array.getIndexOfVlsIndex(5), -1);
}

TEST(VLSResourceArray, ResourcesPushedOrInsertedDirectlyNeedNoContainer) {
    VLSResource a(nullptr), b(nullptr), c(nullptr);
    a.setIndex(10);
    b.setIndex(11);
    c.setIndex(12);
    VLSResourceArray array(nullptr, nullptr, 0);
    array.pushBack(&a);
    array.insertResource(0, &b);   // b a
    array.insertResource(1, 40u);  // b 40 a
    array.insertResource(99, &c);  // past the end appends: b 40 a c
    // Positions are clamped at both ends: 99 lands behind the last item and -3 in front of the
    // first.
    array.insertResource(-3, 41u); // before the front: 41 b 40 a c
    const std::vector<std::uint32_t> expected = {41, 11, 40, 10, 12};
    ASSERT_EQ(array.count(), expected.size());
    for (unsigned i = 0; i < expected.size(); ++i)
        EXPECT_EQ(array.positionAt(i), expected[i]) << i;
    EXPECT_EQ(array.getResourceAtIndex(1), &b);
    EXPECT_EQ(array.getResourceAtIndex(4), &c);
    // No container and no owner: unresolved items stay null.
    EXPECT_EQ(array.getResourceAtIndex(0), nullptr);
    // The resource with index 11 is in the array, yet this lookup gives null, because it goes to
    // the container and not through the items.
    EXPECT_EQ(array.getResource(11), nullptr);
}

TEST(VLSResourceArray, RemovingAnItemResolvesItAndReturnsItsResourceUnreleased) {
    CountingContainer container(3);
    VLSResourceArray array(&container, nullptr, 0);
    VLSString("1,2,3").getResourceArray(&array);
    // The item had not been resolved before, so the removal has to ask the container in order to
    // return a resource and not just an index.
    VLSResource* removed = array.removeResourceAtIndex(1);
    EXPECT_EQ(removed, container.at(1));
    // The count is unchanged by the removal. The reference still belongs to the container, so the
    // caller must not release what it gets here.
    EXPECT_EQ(removed->getReferenceCount(), 1);
    ASSERT_EQ(array.count(), 2u);
    EXPECT_EQ(array.positionAt(0), 0u);
    EXPECT_EQ(array.positionAt(1), 2u);
    EXPECT_EQ(array.getIndexOfVlsIndex(1), -1);
}

// Without a container of its own the array looks for one through its owner. This owner has no
// parent symbol, so the item stays null while the owner is still remembered.
TEST(VLSResourceArray, OwnerWithoutParentSymbolGivesNoContainer) {
    VLSResource owner(nullptr);
    VLSResourceArray array(nullptr, &owner, 0);
    array.pushBack(0u);
    EXPECT_EQ(array.getResourceAtIndex(0), nullptr);
    EXPECT_EQ(array.getContainer(), nullptr);
    EXPECT_EQ(array.getOwner(), &owner);
}

} // namespace
} // namespace vorlen
