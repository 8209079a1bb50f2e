#include "vorlen/resources/VLSResourceSlotTable.h"

#include <algorithm>
#include <utility>

namespace vorlen {

VLSResourceSlotTable::VLSResourceSlotTable(std::size_t size, std::uint32_t reserved)
    : m_slots(std::max<std::size_t>(size, reserved)), m_reserved(reserved),
      m_staticCount(static_cast<std::uint32_t>(size)) {}

VLSResource* VLSResourceSlotTable::get(std::uint32_t index) const {
    return holdsSlot(index) ? m_slots[index].get() : nullptr;
}

void VLSResourceSlotTable::resize(std::size_t size, std::uint32_t staticCount) {
    size = std::max<std::size_t>(size, m_reserved);
    for (std::size_t i = size; i < m_slots.size(); ++i)
        m_slots[i] = nullptr;
    m_slots.resize(size);
    m_staticCount = staticCount;
}

engine::Ref<VLSResource> VLSResourceSlotTable::put(std::uint32_t index,
                                                   engine::Ref<VLSResource> resource) {
    if (!holdsSlot(index))
        return resource;
    std::swap(m_slots[index], resource);
    return resource;
}

engine::Ref<VLSResource> VLSResourceSlotTable::take(std::uint32_t index) {
    if (!holdsSlot(index))
        return nullptr;
    return std::exchange(m_slots[index], nullptr);
}

std::uint32_t VLSResourceSlotTable::addRuntime(engine::Ref<VLSResource> resource) {
    std::size_t slot = std::max(m_staticCount, m_reserved);
    while (slot < m_slots.size() && m_slots[slot])
        ++slot;
    if (slot >= m_slots.size()) {
        slot = m_slots.size();
        m_slots.emplace_back();
    }
    resource->setIndex(static_cast<std::uint32_t>(slot));
    m_slots[slot] = std::move(resource);
    return static_cast<std::uint32_t>(slot);
}

} // namespace vorlen
