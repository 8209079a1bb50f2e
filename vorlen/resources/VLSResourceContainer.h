#pragma once

// A numbered table of resources: the resource manager's table of project-wide resources and
// each symbol's table of its own resources.

#include <cstdint>

namespace vorlen {

class VLSResource;

class VLSResourceContainer {
public:
    // The resource at that index, or null (an empty slot or an index outside the table).
    virtual VLSResource* getResource(std::uint32_t index) = 0;
    // Stores a resource created while the project runs, taking over the caller's reference,
    // and returns its new index.
    virtual std::uint32_t addRuntimeResource(VLSResource* resource) = 0;
    // Releases the resource at that index and empties the slot.
    virtual void removeRuntimeResource(std::uint32_t index) = 0;
    // Retains the new resource, releases the old one, stores the new one.
    virtual void replaceRuntimeResource(std::uint32_t index, VLSResource* resource) = 0;

protected:
    // Containers are destroyed through their own reference counts, never through this
    // interface.
    virtual ~VLSResourceContainer() = default;
};

} // namespace vorlen
