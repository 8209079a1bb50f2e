#include "vorlen/tables/VLSTableItemCache.h"

#include <utility>

namespace vorlen {

VLSTableItem* VLSTableItemCache::getCachedItem(std::int64_t rowid) const {
    const auto found = m_items.find(rowid);
    return found == m_items.end() ? nullptr : found->second.get();
}

void VLSTableItemCache::addItemsCache(VLSTableItem* item) {
    if (item)
        m_items[item->getRowId()] = engine::retainRef(item);
}

void VLSTableItemCache::removeItemCache(std::int64_t rowid) {
    const auto found = m_items.find(rowid);
    if (found == m_items.end())
        return;
    // The entry goes before its reference, so a row released here finds no cache entry.
    engine::Ref<VLSTableItem> item = std::move(found->second);
    m_items.erase(found);
}

void VLSTableItemCache::removeAllCacheItems() {
    std::exchange(m_items, {}).clear();
}

} // namespace vorlen
