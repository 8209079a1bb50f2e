#pragma once

// Building a page's file form in code, as the benchmarks that play a page do: the values of a
// property dictionary and a resource dictionary with its class code and 1-based file index.
// Everything returned is autoreleased.

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace vorlen::bench {

inline VLSNumber* num(int value) {
    return VLSNumber::numberWithLong(value);
}
inline VLSNumber* real(double value) {
    return VLSNumber::numberWithDouble(value);
}
inline VLSString* str(const std::string& text) {
    return VLSString::stringWithString(text);
}
// Codes 1 (class) and 101 (file index), then the given codes.
inline VLSCodeDictionary*
resource(int classCode, int fileIndex,
         std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes) {
    VLSCodeDictionary* d = VLSCodeDictionary::dictionary();
    d->setObjectForKey(num(classCode), 1);
    d->setObjectForKey(num(fileIndex), 101);
    for (const auto& [key, value] : codes)
        d->setObjectForKey(value, key);
    return d;
}

} // namespace vorlen::bench
