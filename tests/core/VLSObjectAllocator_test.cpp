#include "vorlen/core/VLSObjectAllocator.h"
#include "vorlen/core/VLSObjectMemory.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <new>
#include <utility>
#include <vector>

namespace vorlen {
namespace {

using Pair = std::pair<std::uint32_t, void*>;

// Lists that grow through every size class and past the pooled sizes keep their elements and
// get 16-byte aligned storage.
TEST(VLSObjectAllocatorTest, ListsOfEverySizeKeepTheirElements) {
    std::vector<std::vector<Pair, VLSObjectAllocator<Pair>>> lists(40);
    for (std::uint32_t n = 0; n < 200; ++n) {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (n < i * 5)
                lists[i].emplace_back(n * 1000 + static_cast<std::uint32_t>(i), &lists[i]);
        }
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        ASSERT_EQ(lists[i].size(), std::min<std::size_t>(i * 5, 200));
        if (!lists[i].empty()) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lists[i].data()) % 16, 0u);
        }
        for (std::uint32_t n = 0; n < lists[i].size(); ++n) {
            ASSERT_EQ(lists[i][n].first, n * 1000 + i);
            ASSERT_EQ(lists[i][n].second, &lists[i]);
        }
    }
    // Copies and moves keep the elements too.
    auto copy = lists[30];
    EXPECT_EQ(copy, lists[30]);
    auto moved = std::move(copy);
    EXPECT_EQ(moved, lists[30]);
}

TEST(VLSObjectAllocatorTest, StorageComesFromTheObjectMemory) {
    if (!VLSObjectMemory::pooled())
        GTEST_SKIP() << "sanitizer builds use the global allocator";
    VLSObjectAllocator<Pair> allocator;
    Pair* first = allocator.allocate(3); // 48 bytes
    allocator.deallocate(first, 3);
    // The same size class of the object memory hands the block out again.
    void* reused = VLSObjectMemory::allocate(40);
    EXPECT_EQ(reused, static_cast<void*>(first));
    VLSObjectMemory::deallocate(reused, 40);
}

TEST(VLSObjectAllocatorTest, ImpossibleSizesThrowInsteadOfWrapping) {
    VLSObjectAllocator<Pair> allocator;
    EXPECT_THROW(allocator.allocate(static_cast<std::size_t>(-1) / sizeof(Pair) + 1),
                 std::bad_array_new_length);
}

} // namespace
} // namespace vorlen
