#pragma once

// Memory of the value objects. Reading a project creates many small objects that live and die
// together; taking them from per-size free lists carved out of large blocks makes creating and
// destroying them cheap and keeps a tree's objects close together in memory.
//
// Free lists are per thread, so objects may be made and released on any thread. Memory of
// released objects is kept for later objects and never handed back. Builds with
// AddressSanitizer use the global allocator for every object, so leaks and misuse of value
// objects stay visible to the sanitizer.

#include <cstddef>

namespace vorlen {

class VLSObjectMemory {
public:
    // Largest object taken from the free lists; bigger ones use the global allocator.
    static constexpr std::size_t kLargestPooled = 256;

    static void* allocate(std::size_t size);
    // size is the size given to allocate().
    static void deallocate(void* memory, std::size_t size) noexcept;
    // True when objects come from the free lists (false in sanitizer builds).
    static bool pooled();
};

} // namespace vorlen
