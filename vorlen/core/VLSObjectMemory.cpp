#include "vorlen/core/VLSObjectMemory.h"

#include <vector>

namespace vorlen {

#if !defined(VORLEN_OBJECT_MEMORY_DIRECT)
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// Blocks are never freed; the list keeps them reachable.
std::vector<void*>& blocks() {
    static auto* all = new std::vector<void*>();
    return *all;
}

} // namespace
#endif

VLSObjectMemory::FreeNode* VLSObjectMemory::s_free[VLSObjectMemory::kClasses] = {};

bool VLSObjectMemory::pooled() {
#if defined(VORLEN_OBJECT_MEMORY_DIRECT)
    return false;
#else
    return true;
#endif
}

void* VLSObjectMemory::allocateMore(std::size_t size) {
#if !defined(VORLEN_OBJECT_MEMORY_DIRECT)
    if (size - 1 < kLargestPooled) {
        // Carve a new block into objects of this class; hand out the first and put the rest on
        // the list, linked back to front so that objects are handed out in address order.
        const std::size_t index = (size - 1) / kGranule;
        const std::size_t objectSize = (index + 1) * kGranule;
        char* block = static_cast<char*>(::operator new(kBlockSize));
        blocks().push_back(block);
        FreeNode* head = s_free[index];
        for (std::size_t i = kBlockSize / objectSize; i-- > 1;) {
            auto* node = reinterpret_cast<FreeNode*>(block + i * objectSize);
            node->next = head;
            head = node;
        }
        s_free[index] = head;
        return block;
    }
#endif
    return ::operator new(size);
}

} // namespace vorlen
