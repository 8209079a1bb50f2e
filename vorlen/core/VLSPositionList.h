#pragma once

// An ordered list of 0-based positions (resource indexes) that strings can be read into and
// made from. Lists of resource references implement it.

#include <cstdint>

namespace vorlen {

class VLSPositionList {
public:
    virtual ~VLSPositionList() = default;
    virtual unsigned count() const = 0;
    // The caller guarantees i < count().
    virtual std::uint32_t positionAt(unsigned i) const = 0;
    // Appends an item by position.
    virtual void pushBack(std::uint32_t position) = 0;
};

} // namespace vorlen
