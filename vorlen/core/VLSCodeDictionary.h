#pragma once

// The property dictionary: keys are unsigned 32-bit property codes.

#include "vorlen/core/VLSDictionary.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vorlen {

extern template class VLSDictionary<std::uint32_t>;

class VLSCodeDictionary : public VLSDictionary<std::uint32_t> {
public:
    using KeyValue = std::pair<std::uint32_t, VLSObject*>;
    using KeyValueList = std::vector<KeyValue>;

    VLSCodeDictionary() = default;

    // A new autoreleased, empty dictionary.
    static VLSCodeDictionary* dictionary();

    // Every (key, value) pair, empty entries included (value null), sorted by the key read as a
    // signed 32-bit integer, so keys of 0x80000000 and above come first. The values are not
    // retained by the list; the caller owns the list.
    KeyValueList createSortedKeyValues() const;
};

} // namespace vorlen
