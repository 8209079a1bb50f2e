/*
 * Builds script values and turns them back into short text, so that tests can write operands
 * briefly and compare results as strings. The makers return VLSValueRef, the type describe takes.
 * The shortcuts for the infinities and NaN go through kindNum, which names the number's kind
 * outright, while num starts from a double.
 */
#pragma once

// Shared pieces of the script tests: short makers of script values and the text and kind of a
// result.

#include "vorlen/scripts/VLSArrayValue.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSNullValue.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSObjectValue.h"
#include "vorlen/scripts/VLSStringValue.h"
#include "vorlen/scripts/VLSUndefinedValue.h"

#include <functional>
#include <limits>
#include <string>

namespace scripts_test {

using namespace vorlen;

inline VLSValueRef num(double value) {
    return VLSNumberValue::newWithDouble(value);
}
inline VLSValueRef kindNum(std::uint32_t kind) {
    return VLSNumberValue::newWithKind(kind, 0);
}
inline VLSValueRef inf() {
    return kindNum(VLSNumberValue::kPositiveInfinity);
}
inline VLSValueRef ninf() {
    return kindNum(VLSNumberValue::kNegativeInfinity);
}
inline VLSValueRef nan() {
    return kindNum(VLSNumberValue::kNaN);
}
inline VLSValueRef str(const std::string& text) {
    return VLSStringValue::newWithText(text);
}
inline VLSValueRef boolean(bool flag) {
    return VLSBooleanValue::newWithFlag(flag);
}
inline VLSValueRef null() {
    return VLSNullValue::newValue();
}
inline VLSValueRef undef() {
    return VLSUndefinedValue::newValue();
}
inline VLSValueRef obj() {
    return VLSObjectValue::newValue();
}
inline VLSValueRef arr() {
    return VLSArrayValue::newValue();
}

// "Number:3", "String:abc", "Boolean:true": the class (without prefix and suffix) and the text.
inline std::string describe(const VLSValueRef& value) {
    // An empty reference gets its own text, so a missing value fails a comparison instead of being
    // dereferenced.
    if (!value)
        return "(none)";
    std::string name = value->getClassName();
    if (name.rfind("VLS", 0) == 0)
        name = name.substr(3);
    // VLSNumberValue has become NumberValue by now and ends as Number. The length test keeps the
    // subtraction from wrapping below zero and a bare "Value" from becoming empty.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "Value") == 0)
        name = name.substr(0, name.size() - 5);
    return name + ":" + value->printed();
}

using BinaryOperator = VLSValueRef (VLSObjectValue::*)(const VLSObjectValue&) const;

} // namespace scripts_test
