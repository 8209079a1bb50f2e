/*
 * Wraps plain C++ values in the library's value objects, so that a test can write a whole nested
 * property tree as one expression. The scalar builders make the leaves, and the array and
 * dictionary builders collect them or each other.
 */
#pragma once

// Short builders of property values for tests: each returns an autoreleased value object.

#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace vorlen::test {

inline VLSNumber* num(int value) {
    return VLSNumber::numberWithLong(value);
}
inline VLSNumber* real(double value) {
    return VLSNumber::numberWithDouble(value);
}
inline VLSNumber* boolean(bool value) {
    return VLSNumber::numberWithBoolean(value);
}
inline VLSString* str(const std::string& text) {
    return VLSString::stringWithString(text);
}
// The list holds base class pointers, so numbers, texts and dictionaries can be mixed, and the
// elements keep the order in which they are written.
inline VLSArray* arr(std::initializer_list<VLSObject*> values) {
    VLSArray* array = VLSArray::array();
    for (VLSObject* value : values)
        array->addObject(value);
    return array;
}
// Each entry is written code first, then value, while setObjectForKey takes the value first.
inline VLSCodeDictionary*
dict(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> entries) {
    VLSCodeDictionary* dictionary = VLSCodeDictionary::dictionary();
    for (const auto& [code, value] : entries)
        dictionary->setObjectForKey(value, code);
    return dictionary;
}
// A device dictionary: 101 name, 102 candidate, 103 size.
inline VLSCodeDictionary* device(const std::string& name, const std::string& size,
                                 bool candidate = true) {
    return dict({{101, str(name)}, {102, boolean(candidate)}, {103, str(size)}});
}

} // namespace vorlen::test
