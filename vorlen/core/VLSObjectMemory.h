#pragma once

// Memory of the value objects. Reading a project creates many small objects that live and die
// together; taking them from per-size free lists carved out of large blocks makes creating and
// destroying them cheap and keeps a tree's objects close together in memory.
//
// Value objects belong to the engine's thread, like the autorelease pools: the free lists are
// plain process-wide lists without locking (a thread-local list would cost a lookup on every
// allocation). An object may be made on one thread and released on another only when the two
// never run at the same time. Memory of released objects is kept for later objects and never
// handed back. Builds with AddressSanitizer use the global allocator for every object, so leaks
// and misuse of value objects stay visible to the sanitizer.

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VORLEN_OBJECT_MEMORY_DIRECT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLEN_OBJECT_MEMORY_DIRECT 1
#endif
#endif

namespace vorlen {

class VLSObjectMemory {
public:
    // Largest object taken from the free lists; bigger ones use the global allocator.
    static constexpr std::size_t kLargestPooled = 256;

    static void* allocate(std::size_t size) {
#if !defined(VORLEN_OBJECT_MEMORY_DIRECT)
        if (size - 1 < kLargestPooled) { // 1 to kLargestPooled
            FreeNode*& head = s_free[(size - 1) / kGranule];
            if (FreeNode* node = head) {
                head = node->next;
                // The next object of this size comes from the new head: reading its link then
                // finds it in the cache.
                __builtin_prefetch(head, 1);
                return node;
            }
        }
#endif
        return allocateMore(size);
    }
    // size is the size given to allocate().
    static void deallocate(void* memory, std::size_t size) noexcept {
        if (!memory)
            return;
#if !defined(VORLEN_OBJECT_MEMORY_DIRECT)
        if (size - 1 < kLargestPooled) {
            FreeNode*& head = s_free[(size - 1) / kGranule];
            auto* node = static_cast<FreeNode*>(memory);
            node->next = head;
            head = node;
            return;
        }
#else
        (void)size;
#endif
        ::operator delete(memory);
    }
    // True when objects come from the free lists (false in sanitizer builds).
    static bool pooled();

private:
    struct FreeNode {
        FreeNode* next;
    };
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kClasses = kLargestPooled / kGranule;

    // An empty free list (refilled from a new block) or a size outside the lists.
    static void* allocateMore(std::size_t size);

    static FreeNode* s_free[kClasses];
};

} // namespace vorlen
