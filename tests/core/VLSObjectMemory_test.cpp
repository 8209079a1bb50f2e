/*
 * Tests the memory source that hands out 16-byte aligned blocks by size: live blocks never
 * overlap, a freed block serves the next request of its size class, and objects may be released on
 * another thread than the one that made them. The caller passes the size again when it gives a
 * block back. Reuse is checked only when pooled() is true.
 */
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLSObjectMemory.h"
#include "vorlen/core/VLSString.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace vorlen {
namespace {

// An object larger than the pooled sizes.
class BigObject : public VLSObject {
public:
    char payload[VLSObjectMemory::kLargestPooled * 2] = {};
};

TEST(VLSObjectMemoryTest, ObjectsOfEverySizeAreDistinctAligned16AndWritable) {
    std::vector<std::pair<void*, std::size_t>> blocks;
    std::set<void*> seen;
    // Steps of 7 give sizes at varying distances from a multiple of 16, and the last ones exceed
    // the pooled limit. Nothing is freed until the end, so a repeated address means that a live
    // block was handed out twice.
    for (std::size_t size = 1; size <= VLSObjectMemory::kLargestPooled + 40; size += 7) {
        for (int i = 0; i < 50; ++i) {
            void* memory = VLSObjectMemory::allocate(size);
            ASSERT_NE(memory, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 16, 0u);
            EXPECT_TRUE(seen.insert(memory).second) << "handed out twice";
            std::memset(memory, static_cast<int>(size & 0xFF), size);
            blocks.emplace_back(memory, size);
        }
    }
    // No block overlaps another: each still holds its own fill.
    for (const auto& [memory, size] : blocks) {
        const auto* bytes = static_cast<const unsigned char*>(memory);
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(bytes[i], size & 0xFF);
    }
    for (const auto& [memory, size] : blocks)
        VLSObjectMemory::deallocate(memory, size);
}

TEST(VLSObjectMemoryTest, ReleasedMemoryIsReusedWhenPooled) {
    if (!VLSObjectMemory::pooled())
        GTEST_SKIP() << "sanitizer builds use the global allocator";
    void* first = VLSObjectMemory::allocate(40);
    VLSObjectMemory::deallocate(first, 40);
    // The block freed last is expected back first, so nothing of this size class may be allocated
    // or freed in between.
    void* second = VLSObjectMemory::allocate(48); // same size class
    EXPECT_EQ(second, first);
    VLSObjectMemory::deallocate(second, 48);
    VLSObjectMemory::deallocate(nullptr, 16); // ignored
}

TEST(VLSObjectMemoryTest, ValueObjectsOfAnySizeLiveAndDie) {
    int destroyed = 0;
    auto* small = new test::Probe(&destroyed);
    auto* big = new BigObject();
    // Writing the last byte touches the far end of the storage, which has to cover the whole
    // object.
    big->payload[sizeof big->payload - 1] = 'x';
    EXPECT_EQ(big->getReferenceCount(), 1);
    small->release();
    big->release();
    EXPECT_EQ(destroyed, 1);
}

// Objects made on one thread may be released on another.
TEST(VLSObjectMemoryTest, ObjectsCrossThreads) {
    std::vector<VLSString*> made;
    std::thread maker([&] {
        for (int i = 0; i < 1000; ++i)
            made.push_back(new VLSString(std::to_string(i)));
    });
    // The vector has no lock; join() is what makes the other thread's additions visible before
    // they are read here.
    maker.join();
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(made[static_cast<std::size_t>(i)]->getString(), std::to_string(i));
    for (VLSString* string : made)
        string->release();
    std::thread other([] {
        for (int i = 0; i < 1000; ++i)
            (new VLSString("t"))->release();
    });
    other.join();
}

} // namespace
} // namespace vorlen
