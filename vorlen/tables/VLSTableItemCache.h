#pragma once

// The rows a table has read or written during this run, by row id; one reference to each.
// An open-addressing table (linear probing, at most half full): a cached row costs no
// allocation of its own.

#include "engine/base/Ref.h"
#include "vorlen/tables/VLSTableItem.h"

#include <cstdint>
#include <vector>

namespace vorlen {

class VLSTableItemCache {
public:
    VLSTableItemCache() = default;
    VLSTableItemCache(const VLSTableItemCache&) = delete;
    VLSTableItemCache& operator=(const VLSTableItemCache&) = delete;
    ~VLSTableItemCache();

    // The cached row, or null.
    VLSTableItem* getCachedItem(std::int64_t rowid) const;
    // Holds the item under its row id, releasing an item cached before under it.
    void addItemsCache(VLSTableItem* item);
    void removeItemCache(std::int64_t rowid);
    void removeAllCacheItems();
    std::size_t size() const { return m_size; }

private:
    struct Slot {
        std::int64_t rowid = 0;
        VLSTableItem* item = nullptr; // retained; null: an empty slot
    };
    std::size_t slotOf(std::int64_t rowid) const;
    void grow();

    std::vector<Slot> m_slots; // a power of two long, or empty
    std::size_t m_size = 0;
};

} // namespace vorlen
