/*
 * Looks up often-used table resources once and keeps raw pointers, so forget must be called for a
 * resource leaving the table.
 */
#include "vorlen/resources/VLSNamedResources.h"

#include "vorlen/resources/VLSResourceContainer.h"

namespace vorlen {

VLSResource* VLSNamedResources::cached(Name name, VLSResourceContainer& table) {
    if (static_cast<std::size_t>(name) >= kCachedCount)
        return nullptr;
    VLSResource*& cache = m_cache[name];
    // A failed lookup stays null and is repeated next time.
    if (!cache)
        cache = table.getResource(m_indexes[name]);
    return cache;
}

void VLSNamedResources::forget(const VLSResource* resource) {
    for (VLSResource*& cache : m_cache) {
        if (cache == resource)
            cache = nullptr;
    }
}

} // namespace vorlen
