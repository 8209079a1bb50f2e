#include "vorlen/tables/VLSTablePool.h"

#include "vorlen/core/VLSLimits.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vorlen {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 16; // blocks of 16, 32, ... 256 bytes

// The freed blocks of one size, as a stack of their addresses: taking one reads this array, not
// the (cold) block itself. Never destroyed: a row freed late in the process's exit still finds
// its stack (the kept blocks go with the process).
struct FreeStack {
    void** blocks = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
};

thread_local std::array<FreeStack, kClasses> t_stacks;

// Under the address sanitizer every block comes from the heap, so a row used after it was
// freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kStep;
}

} // namespace

void* VLSTablePool::allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (!kPooled || c >= kClasses)
        return ::operator new(size);
    FreeStack& stack = t_stacks[c];
    if (stack.count > 0)
        return stack.blocks[--stack.count];
    return ::operator new((c + 1) * kStep);
}

void VLSTablePool::deallocate(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    const std::size_t c = classOf(size);
    if (!kPooled || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    FreeStack& stack = t_stacks[c];
    if (stack.count == stack.capacity) {
        const std::size_t grown =
            std::min(std::max<std::size_t>(stack.capacity * 2, 64), kVLSTablePoolBlocksMax);
        void* blocks = grown > stack.capacity
                           ? std::realloc(static_cast<void*>(stack.blocks), grown * sizeof(void*))
                           : nullptr;
        if (!blocks) {
            ::operator delete(block);
            return;
        }
        stack.blocks = static_cast<void**>(blocks);
        stack.capacity = grown;
    }
    stack.blocks[stack.count++] = block;
}

} // namespace vorlen
