#pragma once

// Standard allocator over the value-object memory, for the element lists of arrays and
// dictionaries: the lists of a tree read from a file are made and freed together with its
// objects, and taking them from the same free lists spares the global allocator.

#include "vorlen/core/VLSObjectMemory.h"

#include <cstddef>
#include <new>

namespace vorlen {

template <typename T>
class VLSObjectAllocator {
public:
    static_assert(alignof(T) <= 16, "value-object memory is aligned to 16 bytes");
    using value_type = T;

    VLSObjectAllocator() noexcept = default;
    template <typename U>
    VLSObjectAllocator(const VLSObjectAllocator<U>&) noexcept {}

    // T may itself be a pointer type (an allocator of pointers): sizeof(T) is meant.
    // NOLINTBEGIN(bugprone-sizeof-expression)
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(VLSObjectMemory::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { VLSObjectMemory::deallocate(p, n * sizeof(T)); }
    // NOLINTEND(bugprone-sizeof-expression)

    template <typename U>
    bool operator==(const VLSObjectAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace vorlen
