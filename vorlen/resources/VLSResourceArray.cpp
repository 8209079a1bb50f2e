/*
 * Keeps an ordered list of index and pointer pairs and fills in a pointer from the container when
 * its item is first asked for. Code that changes the list must keep m_unresolved equal to the
 * number of null pointers and call touch(), or isFullyResolved() and lists built from the array go
 * wrong. A pointer once found is not looked up again, so it is good only while the container keeps
 * that resource.
 */
#include "vorlen/resources/VLSResourceArray.h"

#include "vorlen/resources/VLSResource.h"
#include "vorlen/resources/VLSResourceContainer.h"

#include <algorithm>
#include <atomic>

namespace vorlen {

VLSResourceArray::VLSResourceArray(VLSResourceContainer* container, VLSResource* owner,
                                   unsigned capacity)
    : m_container(container), m_owner(owner) {
    m_items.reserve(capacity);
    touch();
}

void VLSResourceArray::touch() {
    // One counter serves all arrays: if A is made with 1 and B with 2, the next change to A gives
    // it 3. Relaxed order is enough because only distinct numbers matter, and 0 is not handed out.
    static std::atomic<std::uint64_t> next{0};
    m_revision = next.fetch_add(1, std::memory_order_relaxed) + 1;
}

VLSResourceArray::~VLSResourceArray() = default;

void VLSResourceArray::pushBack(std::uint32_t index) {
    m_items.emplace_back(index, nullptr);
    ++m_unresolved;
    touch();
}

void VLSResourceArray::pushBack(VLSResource* resource) {
    m_items.emplace_back(resource ? resource->getIndex() : VLSResource::kNoIndex, resource);
    m_unresolved += resource ? 0 : 1;
    touch();
}

void VLSResourceArray::insertResource(int position, std::uint32_t index) {
    // With 3 items, position -1 becomes 0 and 10 becomes 3, the end. The size is made signed first
    // so that a negative position compares correctly.
    const auto at = static_cast<std::size_t>(
        std::clamp<long long>(position, 0, static_cast<long long>(m_items.size())));
    m_items.emplace(m_items.begin() + static_cast<std::ptrdiff_t>(at), index, nullptr);
    ++m_unresolved;
    touch();
}

void VLSResourceArray::insertResource(int position, VLSResource* resource) {
    const auto at = static_cast<std::size_t>(
        std::clamp<long long>(position, 0, static_cast<long long>(m_items.size())));
    m_items.emplace(m_items.begin() + static_cast<std::ptrdiff_t>(at),
                    resource ? resource->getIndex() : VLSResource::kNoIndex, resource);
    m_unresolved += resource ? 0 : 1;
    touch();
}

VLSResourceContainer* VLSResourceArray::container() {
    // A container found through the owner is remembered. While the owner has no parent symbol yet,
    // the result stays null and the next call tries again.
    if (!m_container && m_owner)
        m_container = m_owner->getParentContainer();
    return m_container;
}

VLSResource* VLSResourceArray::getResourceAtIndex(unsigned position) {
    if (position >= m_items.size())
        return nullptr;
    auto& item = m_items[position];
    // A failed lookup changes neither the count nor the revision, so the item stays open for
    // another try.
    if (!item.second) {
        item.second = getResource(item.first);
        if (item.second) {
            --m_unresolved;
            touch();
        }
    }
    return item.second;
}

VLSResource* VLSResourceArray::getResource(std::uint32_t index) {
    VLSResourceContainer* from = container();
    return from ? from->getResource(index) : nullptr;
}

int VLSResourceArray::getIndexOfVlsIndex(std::uint32_t index) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // Compares the index stored with the item, not the resource's present one.
        if (m_items[i].first == index)
            return static_cast<int>(i);
    }
    return -1;
}

VLSResource* VLSResourceArray::removeResourceAtIndex(unsigned position) {
    if (position >= m_items.size())
        return nullptr;
    VLSResource* resource = getResourceAtIndex(position);
    // A successful lookup has already lowered the count, so only an item that is still null is
    // taken off here, before it leaves the list.
    m_unresolved -= resource ? 0 : 1;
    touch();
    m_items.erase(m_items.begin() + position);
    return resource;
}

void VLSResourceArray::preloadAll() {
    // The flag records that this pass has run, not that it found everything. Items added later are
    // resolved when asked for, and isFullyResolved() gives the actual state.
    if (m_resolved)
        return;
    for (unsigned i = 0; i < m_items.size(); ++i)
        getResourceAtIndex(i);
    m_resolved = true;
}

} // namespace vorlen
