// The row cache: an open-addressing table of rows by row id. What could go wrong is the probing:
// a removed row leaving a hole that hides the rows probed past it, or row ids with a stride
// piling into one run.

#include "vorlen/tables/VLSTableItem.h"
#include "vorlen/tables/VLSTableItemCache.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vorlen;

struct Pattern {
    std::string name;
    std::int64_t first;
    std::int64_t stride;
    int count;
};

class VLSTableItemCacheIds : public ::testing::TestWithParam<Pattern> {};

TEST_P(VLSTableItemCacheIds, EveryRowIsFoundUntilRemovedWhateverTheRemovalsBefore) {
    const Pattern& p = GetParam();
    VLSTableItemCache cache;
    std::vector<engine::Ref<VLSTableItem>> rows;
    for (int i = 0; i < p.count; ++i) {
        rows.push_back(engine::adoptRef(new VLSTableItem(nullptr, p.first + i * p.stride)));
        cache.addItemsCache(rows.back().get());
    }
    ASSERT_EQ(cache.size(), static_cast<std::size_t>(p.count));
    // Every third row goes, in an order that is not the insertion order.
    for (int i = p.count - 1; i >= 0; --i)
        if (i % 3 == 1)
            cache.removeItemCache(rows[static_cast<std::size_t>(i)]->getRowId());
    int kept = 0;
    for (int i = 0; i < p.count; ++i) {
        const auto& row = rows[static_cast<std::size_t>(i)];
        if (i % 3 == 1) {
            EXPECT_EQ(cache.getCachedItem(row->getRowId()), nullptr) << row->getRowId();
        } else {
            ++kept;
            EXPECT_EQ(cache.getCachedItem(row->getRowId()), row.get()) << row->getRowId();
        }
    }
    EXPECT_EQ(cache.size(), static_cast<std::size_t>(kept));
    // A row id never cached is not found, and removing it changes nothing.
    const std::int64_t absent = p.first + p.count * p.stride + 1;
    EXPECT_EQ(cache.getCachedItem(absent), nullptr);
    cache.removeItemCache(absent);
    EXPECT_EQ(cache.size(), static_cast<std::size_t>(kept));
    // Emptied, it finds nothing, and holds rows again afterwards.
    cache.removeAllCacheItems();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.getCachedItem(rows[0]->getRowId()), nullptr);
    cache.addItemsCache(rows[0].get());
    EXPECT_EQ(cache.getCachedItem(rows[0]->getRowId()), rows[0].get());
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, VLSTableItemCacheIds,
    ::testing::Values(Pattern{"Consecutive", 1, 1, 5000}, Pattern{"StrideOf16", 16, 16, 3000},
                      Pattern{"StrideOf1024", 1024, 1024, 3000},
                      Pattern{"StrideOf65536", 7, 65536, 2000}, Pattern{"Negative", -4000, 1, 3000},
                      Pattern{"Few", 3, 1, 5}, Pattern{"Huge", std::int64_t{1} << 62, 12345, 2000}),
    [](const auto& info) { return info.param.name; });

TEST(VLSTableItemCache, HoldsOneReferenceAndReplacesTheRowOfTheSameId) {
    VLSTableItemCache cache;
    auto first = engine::adoptRef(new VLSTableItem(nullptr, 9));
    auto second = engine::adoptRef(new VLSTableItem(nullptr, 9));
    cache.addItemsCache(first.get());
    EXPECT_EQ(first->getReferenceCount(), 2);
    cache.addItemsCache(first.get()); // the same row again: still one reference
    EXPECT_EQ(first->getReferenceCount(), 2);
    cache.addItemsCache(second.get());
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(cache.getCachedItem(9), second.get());
    EXPECT_EQ(cache.size(), 1u);
    cache.removeItemCache(9);
    EXPECT_EQ(second->getReferenceCount(), 1);
}

} // namespace
