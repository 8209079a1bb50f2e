#pragma once

// Blocks for table rows, their cells and their cell lists: freed blocks are kept per size (in
// steps of 16 bytes, up to 256) for the next row, so reading thousands of rows does not go to the
// heap for each of them. Each thread keeps its own blocks (rows belong to the engine thread); at
// most kVLSTablePoolBlocksMax of one size are kept. Larger blocks come from the heap.

#include <cstddef>
#include <new>

namespace vorlen {

class VLSTablePool {
public:
    static void* allocate(std::size_t size);
    // size is the one the block was allocated with.
    static void deallocate(void* block, std::size_t size) noexcept;

    // A standard allocator drawing from the pool.
    template <typename T>
    struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <typename U>
        Allocator(const Allocator<U>&) noexcept {}
        T* allocate(std::size_t n) {
            return static_cast<T*>(VLSTablePool::allocate(n * sizeof(T)));
        }
        void deallocate(T* p, std::size_t n) noexcept {
            VLSTablePool::deallocate(p, n * sizeof(T));
        }
        template <typename U>
        bool operator==(const Allocator<U>&) const noexcept {
            return true;
        }
    };
};

} // namespace vorlen
