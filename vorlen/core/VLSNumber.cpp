/*
 * Builds boxed numbers, converts them between kinds and prints them as text. The factories pass
 * through make(), which fills one slot of a zeroed union and hands back an autoreleased object.
 * The getters go through converted(), where the kind alone decides which slot is read, and
 * fromWhole() or fromReal() then applies the rules for the target type. Kind and slot therefore
 * have to agree: the in-place setters write a slot without checking the kind, so a caller that
 * changes one must keep the other in step.
 */
#include "vorlen/core/VLSNumber.h"

#include "engine/system/NumberFormat.h"
#include "vorlen/core/VLSClassName.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

namespace vorlen {

namespace {

// Truncation toward zero with defined results everywhere: NaN gives 0 and values beyond the
// range saturate at its ends.
std::int32_t truncateToInt32(double value) {
    // Casting NaN or an out-of-range double to an integer is undefined in C++, so these cases are
    // settled before the cast. For example, -1.9 gives -1 and 3e9 gives 2147483647.
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::uint32_t truncateToUInt32(double value) {
    // Negative values stop at 0 instead of wrapping: -3.5 gives 0 here but -3 in the signed
    // version.
    if (std::isnan(value) || value <= 0.0)
        return 0;
    if (value >= 4294967295.0)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

// A new autoreleased number of that kind, its value in one slot.
template <typename T>
VLSNumber* make(int kind, T VLSNumberData::*slot, std::type_identity_t<T> value) {
    // T is deduced from the slot pointer alone, so the value converts to the slot's type. Zeroing
    // first matters for slots narrower than the union, whose other bytes would otherwise be
    // indeterminate.
    VLSNumberData data = VLSNumber::zeroData();
    data.*slot = value;
    return static_cast<VLSNumber*>((new VLSNumber(kind, data))->autorelease());
}

// A whole number (signed or unsigned slot) as T: booleans are "not zero", the rest a plain
// conversion.
template <typename T, typename Whole>
T fromWhole(Whole value) {
    // Whole numbers wrap between signed and unsigned, unlike reals, which saturate: -1 read as
    // unsigned gives 4294967295.
    if constexpr (std::is_same_v<T, bool>)
        return value != 0;
    else
        return static_cast<T>(value);
}

// A real (float or double slot) as T: integers and booleans from the truncation toward zero,
// with the saturation above.
template <typename T, typename Real>
T fromReal(Real value) {
    // Truncation comes before the test, so 0.5 and -0.9 are false while 1.0 is true.
    if constexpr (std::is_same_v<T, bool>)
        return truncateToInt32(value) != 0;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return truncateToInt32(value);
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return truncateToUInt32(value);
    else
        return static_cast<T>(value);
}

} // namespace

// The kind is stored unchecked; one outside the enum is caught by the default branches of
// converted() and getString().
VLSNumber::VLSNumber(int kind, VLSNumberData value) : m_kind(kind), m_value(value) {}

VLS_DEFINE_CLASS_NAME(VLSNumber)

VLSNumber* VLSNumber::numberWithBoolean(bool value) {
    return make(kBoolean, &VLSNumberData::boolValue, value);
}

VLSNumber* VLSNumber::numberWithInteger(int value) {
    return make(kInteger, &VLSNumberData::intValue, value);
}

VLSNumber* VLSNumber::numberWithUnsignedInteger(unsigned value) {
    return make(kUnsignedInteger, &VLSNumberData::unsignedValue, value);
}

VLSNumber* VLSNumber::numberWithLong(std::int32_t value) {
    return make(kLong, &VLSNumberData::intValue, value);
}

VLSNumber* VLSNumber::numberWithUnsignedLong(std::uint32_t value) {
    return make(kUnsignedLong, &VLSNumberData::unsignedValue, value);
}

VLSNumber* VLSNumber::numberWithFloat(float value) {
    return make(kFloat, &VLSNumberData::floatValue, value);
}

VLSNumber* VLSNumber::numberWithDouble(double value) {
    return make(kDouble, &VLSNumberData::doubleValue, value);
}

VLSNumber* VLSNumber::numberWithBooleanString(std::string_view text) {
    return numberWithBoolean(text == "t");
}

VLSNumber* VLSNumber::numberWithIndex(unsigned index) {
    // Index 0 is stored as 1, and 0xFFFFFFFF wraps to 0.
    return numberWithUnsignedInteger(integerFromIndex(index));
}

std::uint32_t VLSNumber::indexWithNumber(const VLSNumber* number) {
    return indexFromInteger(number ? number->getUnsignedInteger() : 0u);
}

void VLSNumber::setValueWithBooleanString(std::string_view text) {
    m_value.boolValue = text == "t";
}

void VLSNumber::setValueWithLong(std::int32_t value) {
    m_value.intValue = value;
}

void VLSNumber::setValueWithDouble(double value) {
    // Fills all eight bytes, so the value reads back correctly only under kDouble; kFloat would
    // read the four-byte float slot instead.
    m_value.doubleValue = value;
}

bool VLSNumber::flag() const {
    // Read as a byte: a value built from raw data may hold any byte in the flag's place.
    unsigned char byte;
    // Loading a bool whose byte is neither 0 nor 1 is undefined, so the byte is copied out and
    // compared as a number.
    std::memcpy(&byte, &m_value, 1);
    return byte != 0;
}

template <typename T>
T VLSNumber::converted() const {
    switch (m_kind) {
    case kBoolean:
        return static_cast<T>(flag() ? 1 : 0);
    case kInteger:
    case kLong:
        return fromWhole<T>(m_value.intValue);
    case kUnsignedInteger:
    case kUnsignedLong:
        return fromWhole<T>(m_value.unsignedValue);
    case kFloat:
        return fromReal<T>(m_value.floatValue);
    case kDouble:
        return fromReal<T>(m_value.doubleValue);
    default:
        return T();
    }
}

bool VLSNumber::getBoolean() const {
    return converted<bool>();
}

std::int32_t VLSNumber::getInteger() const {
    return converted<std::int32_t>();
}

std::uint32_t VLSNumber::getUnsignedInteger() const {
    return converted<std::uint32_t>();
}

float VLSNumber::getFloat() const {
    return converted<float>();
}

double VLSNumber::getDouble() const {
    return converted<double>();
}

std::string VLSNumber::getString(bool hex) const {
    char text[64];
    int length = 0;
    switch (m_kind) {
    case kBoolean:
        return flag() ? "t" : "f";
    case kInteger:
    case kLong:
        // The cast gives %x the unsigned argument it expects, so -1 prints as "ffffffff".
        length =
            hex ? std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(m_value.intValue))
                : std::snprintf(text, sizeof text, "%d", m_value.intValue);
        break;
    case kUnsignedInteger:
    case kUnsignedLong:
        length = std::snprintf(text, sizeof text, hex ? "%x" : "%u", m_value.unsignedValue);
        break;
    // Reals with a decimal point whatever the process locale.
    case kFloat:
        // The hex flag has no effect on reals or booleans.
        return engine::NumberFormat::general(static_cast<double>(m_value.floatValue));
    case kDouble:
        return engine::NumberFormat::general(m_value.doubleValue);
    default:
        return {};
    }
    // A negative snprintf result signals an error and yields an empty text rather than a huge
    // length.
    return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

} // namespace vorlen
