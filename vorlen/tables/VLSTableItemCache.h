#pragma once

// The rows a table has read or written during this run, by row id; one reference to each.

#include "engine/base/Ref.h"
#include "vorlen/tables/VLSTableItem.h"

#include <cstdint>
#include <unordered_map>

namespace vorlen {

class VLSTableItemCache {
public:
    // The cached row, or null.
    VLSTableItem* getCachedItem(std::int64_t rowid) const;
    // Holds the item under its row id, releasing an item cached before under it.
    void addItemsCache(VLSTableItem* item);
    void removeItemCache(std::int64_t rowid);
    void removeAllCacheItems();
    std::size_t size() const { return m_items.size(); }

private:
    std::unordered_map<std::int64_t, engine::Ref<VLSTableItem>> m_items;
};

} // namespace vorlen
