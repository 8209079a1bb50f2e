#pragma once

// An ordered list of references to resources of one container, resolved lazily: each item is
// a resource index and, once asked for, the resource found there. The array never retains the
// resources, which belong to their container. In project files a resource array is a string
// of 1-based indexes separated by "," (VLSString::getResourceArray / stringWithResourceArray).

#include "vorlen/core/VLSPositionList.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vorlen {

class VLSResource;
class VLSResourceContainer;

class VLSResourceArray : public VLSPositionList {
public:
    // Empty, with room for capacity items. container may be null: the owner's parent symbol
    // then serves as the container, found on first use. Neither is owned.
    VLSResourceArray(VLSResourceContainer* container, VLSResource* owner, unsigned capacity);
    ~VLSResourceArray() override;

    // Appends an unresolved item.
    void pushBack(std::uint32_t index) override;
    // Appends the resource with its index, already resolved. A null resource is appended as an
    // unresolved item with no index.
    void pushBack(VLSResource* resource);
    // Insert before position, in the same two forms; a position past the end appends, a
    // negative one inserts at the front.
    void insertResource(int position, std::uint32_t index);
    void insertResource(int position, VLSResource* resource);

    // The item's resource, resolved and remembered on first use; null for a position outside
    // the array or an index the container does not hold (asked again next time).
    VLSResource* getResourceAtIndex(unsigned position);
    // Asks the container for that index (see the constructor for a missing container); null
    // without a container.
    VLSResource* getResource(std::uint32_t index);
    // The position of the first item with that resource index, or -1.
    int getIndexOfVlsIndex(std::uint32_t index) const;
    // Resolves the item, removes it and returns its resource, which is not released; null for
    // a position outside the array.
    VLSResource* removeResourceAtIndex(unsigned position);
    // The first call resolves every item in order and sets the resolved flag; later calls do
    // nothing.
    void preloadAll();
    bool isResolved() const { return m_resolved; }

    // The positions of the list: count() items, positionAt(i) the resource index of item i.
    unsigned count() const override { return static_cast<unsigned>(m_items.size()); }
    std::uint32_t positionAt(unsigned i) const override { return m_items[i].first; }

    // Changes whenever an item is added, removed or first resolved, so that a list built from
    // the array can tell it is still current. Unique across arrays: no other array, not even
    // one made later at the same address, ever has the same revision.
    std::uint64_t getRevision() const { return m_revision; }
    // True when every item has been resolved to a resource.
    bool isFullyResolved() const { return m_unresolved == 0; }

    VLSResourceContainer* getContainer() const { return m_container; }
    VLSResource* getOwner() const { return m_owner; }

private:
    VLSResourceContainer* container();

    std::vector<std::pair<std::uint32_t, VLSResource*>> m_items;
    VLSResourceContainer* m_container;
    VLSResource* m_owner;
    bool m_resolved = false;
    // Takes the next revision (every change).
    void touch();

    std::uint64_t m_revision = 0;
    // Items whose resource is still null.
    std::size_t m_unresolved = 0;
};

} // namespace vorlen
