#include "vorlen/core/VLSObjectMemory.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VORLEN_OBJECT_MEMORY_DIRECT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLEN_OBJECT_MEMORY_DIRECT 1
#endif
#endif

namespace vorlen {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = VLSObjectMemory::kLargestPooled / kGranule;
constexpr std::size_t kBlockSize = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

// Blocks are never freed; the list keeps them reachable.
std::mutex& blocksMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::vector<void*>& blocks() {
    static auto* all = new std::vector<void*>();
    return *all;
}

struct Cache {
    FreeNode* free[kClasses] = {};
};

thread_local Cache cache;

// Carves a new block into objects of one class and returns the first; the rest go on the list.
void* refill(std::size_t index) {
    const std::size_t objectSize = (index + 1) * kGranule;
    char* block = static_cast<char*>(::operator new(kBlockSize));
    {
        std::lock_guard<std::mutex> lock(blocksMutex());
        blocks().push_back(block);
    }
    const std::size_t count = kBlockSize / objectSize;
    FreeNode* head = nullptr;
    // Link back to front so that objects are handed out in address order.
    for (std::size_t i = count; i-- > 1;) {
        auto* node = reinterpret_cast<FreeNode*>(block + i * objectSize);
        node->next = head;
        head = node;
    }
    cache.free[index] = head;
    return block;
}

} // namespace

bool VLSObjectMemory::pooled() {
#if defined(VORLEN_OBJECT_MEMORY_DIRECT)
    return false;
#else
    return true;
#endif
}

void* VLSObjectMemory::allocate(std::size_t size) {
#if !defined(VORLEN_OBJECT_MEMORY_DIRECT)
    if (size != 0 && size <= kLargestPooled) {
        const std::size_t index = (size - 1) / kGranule;
        FreeNode* node = cache.free[index];
        if (!node)
            return refill(index);
        cache.free[index] = node->next;
        return node;
    }
#endif
    return ::operator new(size);
}

void VLSObjectMemory::deallocate(void* memory, std::size_t size) noexcept {
    if (!memory)
        return;
#if !defined(VORLEN_OBJECT_MEMORY_DIRECT)
    if (size != 0 && size <= kLargestPooled) {
        const std::size_t index = (size - 1) / kGranule;
        auto* node = static_cast<FreeNode*>(memory);
        node->next = cache.free[index];
        cache.free[index] = node;
        return;
    }
#endif
    ::operator delete(memory);
}

} // namespace vorlen
