#include "vorlen/tables/VLSTableItemCache.h"

#include <bit>
#include <utility>

namespace vorlen {

namespace {
constexpr int kRunBits = 4;
}

VLSTableItemCache::~VLSTableItemCache() {
    removeAllCacheItems();
}

std::size_t VLSTableItemCache::slotOf(std::int64_t rowid) const {
    // Runs of 16 consecutive row ids take 16 consecutive slots (rows are mostly read in row-id
    // order: neighbours share cache lines); the runs themselves are spread by Fibonacci
    // hashing, so row ids with a stride do not pile up.
    const int bits = std::countr_zero(m_slots.size());
    const auto id = static_cast<std::uint64_t>(rowid);
    if (bits <= kRunBits)
        return static_cast<std::size_t>(id & (m_slots.size() - 1));
    const std::uint64_t run =
        ((id >> kRunBits) * 0x9E3779B97F4A7C15ull) >> (64 - (bits - kRunBits));
    return static_cast<std::size_t>((run << kRunBits) | (id & ((1u << kRunBits) - 1)));
}

VLSTableItem* VLSTableItemCache::getCachedItem(std::int64_t rowid) const {
    if (m_size == 0)
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = slotOf(rowid);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (!slot.item)
            return nullptr;
        if (slot.rowid == rowid)
            return slot.item;
    }
}

void VLSTableItemCache::grow() {
    const std::size_t length = m_slots.empty() ? 16 : m_slots.size() * 2;
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(length));
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.item)
            continue;
        std::size_t i = slotOf(slot.rowid);
        while (m_slots[i].item)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void VLSTableItemCache::addItemsCache(VLSTableItem* item) {
    if (!item)
        return;
    if ((m_size + 1) * 2 > m_slots.size())
        grow();
    const std::int64_t rowid = item->getRowId();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = slotOf(rowid);
    while (m_slots[i].item && m_slots[i].rowid != rowid)
        i = (i + 1) & mask;
    item->retain();
    VLSTableItem* before = std::exchange(m_slots[i].item, item);
    m_slots[i].rowid = rowid;
    if (before)
        before->release();
    else
        ++m_size;
}

void VLSTableItemCache::removeItemCache(std::int64_t rowid) {
    if (m_size == 0)
        return;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = slotOf(rowid);
    while (m_slots[i].item && m_slots[i].rowid != rowid)
        i = (i + 1) & mask;
    if (!m_slots[i].item)
        return;
    // The entry goes before its reference, so a row released here finds no cache entry.
    VLSTableItem* item = std::exchange(m_slots[i].item, nullptr);
    --m_size;
    // Backward shift: later rows of the probe run move up into the hole.
    for (std::size_t hole = i, j = (i + 1) & mask; m_slots[j].item; j = (j + 1) & mask) {
        const std::size_t home = slotOf(m_slots[j].rowid);
        // Row j may move into the hole when its home is not in (hole, j] cyclically.
        const bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (between)
            continue;
        m_slots[hole] = std::exchange(m_slots[j], Slot{});
        hole = j;
    }
    item->release();
}

void VLSTableItemCache::removeAllCacheItems() {
    // The table is emptied before any row goes, so a row released here finds no cache entry.
    std::vector<Slot> slots = std::exchange(m_slots, {});
    m_size = 0;
    for (Slot& slot : slots)
        if (VLSTableItem* item = std::exchange(slot.item, nullptr))
            item->release();
    // The emptied slots are kept for the rows read next (unless a release cached a row).
    if (m_slots.empty())
        m_slots = std::move(slots);
}

} // namespace vorlen
