#include "vorlen/core/VLSNumber.h"

#include "vorlen/core/VLSClassName.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace vorlen {

namespace {

VLSNumberData zeroData() {
    VLSNumberData data;
    std::memset(&data, 0, sizeof data);
    return data;
}

// Truncation toward zero with defined results everywhere: NaN gives 0 and values beyond the
// range saturate at its ends.
std::int32_t truncateToInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::uint32_t truncateToUInt32(double value) {
    if (std::isnan(value) || value <= 0.0)
        return 0;
    if (value >= 4294967295.0)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

VLSNumber* make(int kind, VLSNumberData data) {
    return static_cast<VLSNumber*>((new VLSNumber(kind, data))->autorelease());
}

} // namespace

VLSNumber::VLSNumber(int kind, VLSNumberData value) : m_kind(kind), m_value(value) {}

VLS_DEFINE_CLASS_NAME(VLSNumber)

VLSNumber* VLSNumber::numberWithBoolean(bool value) {
    VLSNumberData data = zeroData();
    data.boolValue = value;
    return make(kBoolean, data);
}

VLSNumber* VLSNumber::numberWithInteger(int value) {
    VLSNumberData data = zeroData();
    data.intValue = value;
    return make(kInteger, data);
}

VLSNumber* VLSNumber::numberWithUnsignedInteger(unsigned value) {
    VLSNumberData data = zeroData();
    data.unsignedValue = value;
    return make(kUnsignedInteger, data);
}

VLSNumber* VLSNumber::numberWithLong(std::int32_t value) {
    VLSNumberData data = zeroData();
    data.intValue = value;
    return make(kLong, data);
}

VLSNumber* VLSNumber::numberWithUnsignedLong(std::uint32_t value) {
    VLSNumberData data = zeroData();
    data.unsignedValue = value;
    return make(kUnsignedLong, data);
}

VLSNumber* VLSNumber::numberWithFloat(float value) {
    VLSNumberData data = zeroData();
    data.floatValue = value;
    return make(kFloat, data);
}

VLSNumber* VLSNumber::numberWithDouble(double value) {
    VLSNumberData data = zeroData();
    data.doubleValue = value;
    return make(kDouble, data);
}

VLSNumber* VLSNumber::numberWithBooleanString(std::string_view text) {
    return numberWithBoolean(text == "t");
}

VLSNumber* VLSNumber::numberWithIndex(unsigned index) {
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
    m_value.doubleValue = value;
}

bool VLSNumber::flag() const {
    // Read as a byte: a value built from raw data may hold any byte in the flag's place.
    unsigned char byte;
    std::memcpy(&byte, &m_value, 1);
    return byte != 0;
}

bool VLSNumber::getBoolean() const {
    switch (m_kind) {
    case kBoolean:
        return flag();
    case kInteger:
    case kLong:
        return m_value.intValue != 0;
    case kUnsignedInteger:
    case kUnsignedLong:
        return m_value.unsignedValue != 0;
    case kFloat:
        return truncateToInt32(m_value.floatValue) != 0;
    case kDouble:
        return truncateToInt32(m_value.doubleValue) != 0;
    default:
        return false;
    }
}

std::int32_t VLSNumber::getInteger() const {
    switch (m_kind) {
    case kBoolean:
        return flag() ? 1 : 0;
    case kInteger:
    case kLong:
        return m_value.intValue;
    case kUnsignedInteger:
    case kUnsignedLong:
        return static_cast<std::int32_t>(m_value.unsignedValue);
    case kFloat:
        return truncateToInt32(m_value.floatValue);
    case kDouble:
        return truncateToInt32(m_value.doubleValue);
    default:
        return 0;
    }
}

std::uint32_t VLSNumber::getUnsignedInteger() const {
    switch (m_kind) {
    case kBoolean:
        return flag() ? 1u : 0u;
    case kInteger:
    case kLong:
        return static_cast<std::uint32_t>(m_value.intValue);
    case kUnsignedInteger:
    case kUnsignedLong:
        return m_value.unsignedValue;
    case kFloat:
        return truncateToUInt32(m_value.floatValue);
    case kDouble:
        return truncateToUInt32(m_value.doubleValue);
    default:
        return 0;
    }
}

float VLSNumber::getFloat() const {
    switch (m_kind) {
    case kBoolean:
        return flag() ? 1.0f : 0.0f;
    case kInteger:
    case kLong:
        return static_cast<float>(m_value.intValue);
    case kUnsignedInteger:
    case kUnsignedLong:
        return static_cast<float>(m_value.unsignedValue);
    case kFloat:
        return m_value.floatValue;
    case kDouble:
        return static_cast<float>(m_value.doubleValue);
    default:
        return 0.0f;
    }
}

double VLSNumber::getDouble() const {
    switch (m_kind) {
    case kBoolean:
        return flag() ? 1.0 : 0.0;
    case kInteger:
    case kLong:
        return static_cast<double>(m_value.intValue);
    case kUnsignedInteger:
    case kUnsignedLong:
        return static_cast<double>(m_value.unsignedValue);
    case kFloat:
        return static_cast<double>(m_value.floatValue);
    case kDouble:
        return m_value.doubleValue;
    default:
        return 0.0;
    }
}

std::string VLSNumber::getString(bool hex) const {
    char text[64];
    int length = 0;
    switch (m_kind) {
    case kBoolean:
        return flag() ? "t" : "f";
    case kInteger:
    case kLong:
        length =
            hex ? std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(m_value.intValue))
                : std::snprintf(text, sizeof text, "%d", m_value.intValue);
        break;
    case kUnsignedInteger:
    case kUnsignedLong:
        length = std::snprintf(text, sizeof text, hex ? "%x" : "%u", m_value.unsignedValue);
        break;
    case kFloat:
        length = std::snprintf(text, sizeof text, "%g", static_cast<double>(m_value.floatValue));
        break;
    case kDouble:
        length = std::snprintf(text, sizeof text, "%g", m_value.doubleValue);
        break;
    default:
        return {};
    }
    return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

} // namespace vorlen
