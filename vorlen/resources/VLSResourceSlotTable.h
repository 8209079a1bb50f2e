#pragma once

// The numbered slots of a container's resources (the resource manager's table, each symbol's
// table): each slot holds one reference or is empty. The first slots, as many as the static
// count, are those the project file declared; a run-time resource goes into the first empty
// slot at or after them, or into a new slot at the end. The reserved slots at the start are
// the owner's own (a symbol's slot 0 stands for the symbol itself): the table never stores
// into them and leaves them out of every walk.
//
// Everything runs on the engine's thread.

#include "engine/base/Ref.h"
#include "vorlen/resources/VLSResource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlen {

class VLSResourceSlotTable {
public:
    // A table of that many empty slots, all of them static, the first reserved of them the
    // owner's.
    explicit VLSResourceSlotTable(std::size_t size = 0, std::uint32_t reserved = 0);

    std::size_t size() const { return m_slots.size(); }
    std::uint32_t getStaticCount() const { return m_staticCount; }
    // True for a slot the table stores resources in: inside the table, past the reserved ones.
    bool holdsSlot(std::uint32_t index) const {
        return index >= m_reserved && index < m_slots.size();
    }
    // The resource in that slot; null for an empty slot, a reserved one or one outside.
    VLSResource* get(std::uint32_t index) const;

    // Gives the table size slots (never fewer than the reserved ones) and the static count;
    // slots beyond the new size are emptied, in order, and their resources released.
    void resize(std::size_t size, std::uint32_t staticCount);
    // Stores the resource in the slot and hands back the one that was there. Only for a slot
    // the table holds (holdsSlot); elsewhere nothing is stored and the resource comes back.
    engine::Ref<VLSResource> put(std::uint32_t index, engine::Ref<VLSResource> resource);
    // Empties the slot and hands back what it held (null for none).
    engine::Ref<VLSResource> take(std::uint32_t index);
    // Stores a run-time resource in the first empty slot at or after the static count (and
    // past the reserved ones), appending a slot when there is none; the resource's index
    // becomes that slot, which is returned.
    std::uint32_t addRuntime(engine::Ref<VLSResource> resource);

    // Calls f(resource) for every filled slot, in order.
    template <typename F>
    void forEach(F&& f) const {
        for (std::size_t i = m_reserved; i < m_slots.size(); ++i) {
            if (VLSResource* resource = m_slots[i].get())
                f(resource);
        }
    }
    // Empties every slot in order, each one before its resource is handed to f and released
    // (a resource that reaches the table while it goes away finds its slot empty).
    template <typename F>
    void releaseAll(F&& f) {
        for (std::size_t i = m_reserved; i < m_slots.size(); ++i) {
            if (engine::Ref<VLSResource> resource = std::move(m_slots[i]))
                f(resource.get());
        }
    }
    void releaseAll() {
        releaseAll([](VLSResource*) {});
    }

private:
    std::vector<engine::Ref<VLSResource>> m_slots;
    std::uint32_t m_reserved = 0;
    std::uint32_t m_staticCount = 0;
};

} // namespace vorlen
