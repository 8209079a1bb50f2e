#pragma once

// The property dictionary: keys are unsigned 32-bit property codes.

#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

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

    // The value under `code` when it is of kind T, else null (absent, or of another kind).
    // Borrowed: the dictionary keeps it.
    template <typename T>
    T* get(std::uint32_t code) const {
        return dynamic_cast<T*>(getObjectForKey(code));
    }
    VLSNumber* numberFor(std::uint32_t code) const { return get<VLSNumber>(code); }
    VLSString* stringFor(std::uint32_t code) const { return get<VLSString>(code); }
    VLSArray* arrayFor(std::uint32_t code) const { return get<VLSArray>(code); }
    VLSCodeDictionary* dictionaryFor(std::uint32_t code) const {
        return get<VLSCodeDictionary>(code);
    }
};

} // namespace vorlen
