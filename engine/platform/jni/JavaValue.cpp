#include "engine/platform/jni/JavaValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vorlen::engine {

JavaValue JavaValue::whole(Type type, std::int64_t v) {
    JavaValue r;
    r.m_type = type;
    r.m_integer = v;
    r.m_real = static_cast<double>(v);
    return r;
}

namespace {

std::int64_t truncateToInteger(double v) {
    // NaN and values outside the 64-bit range have no whole-number reading.
    if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0))
        return 0;
    return static_cast<std::int64_t>(v);
}

} // namespace

JavaValue JavaValue::fractional(Type type, double v) {
    JavaValue r;
    r.m_type = type;
    r.m_real = v;
    r.m_integer = truncateToInteger(v);
    return r;
}

JavaValue JavaValue::boolean(bool v) {
    return whole(Type::Boolean, v ? 1 : 0);
}

JavaValue JavaValue::byteValue(std::int8_t v) {
    return whole(Type::Byte, v);
}

JavaValue JavaValue::charValue(std::uint16_t v) {
    return whole(Type::Char, v);
}

JavaValue JavaValue::shortValue(std::int16_t v) {
    return whole(Type::Short, v);
}

JavaValue JavaValue::intValue(std::int32_t v) {
    return whole(Type::Int, v);
}

JavaValue JavaValue::longValue(std::int64_t v) {
    return whole(Type::Long, v);
}

JavaValue JavaValue::floatValue(float v) {
    return fractional(Type::Float, v);
}

JavaValue JavaValue::doubleValue(double v) {
    return fractional(Type::Double, v);
}

JavaValue JavaValue::string(std::string utf8) {
    JavaValue r;
    r.m_type = Type::String;
    r.m_text = std::move(utf8);
    return r;
}

JavaValue JavaValue::null() {
    JavaValue r;
    r.m_type = Type::Null;
    return r;
}

JavaValue JavaValue::object() {
    JavaValue r;
    r.m_type = Type::Object;
    return r;
}

bool JavaValue::isNumber() const {
    switch (m_type) {
    case Type::Byte:
    case Type::Char:
    case Type::Short:
    case Type::Int:
    case Type::Long:
    case Type::Float:
    case Type::Double:
        return true;
    default:
        return false;
    }
}

bool JavaValue::asBool() const {
    if (m_type == Type::Boolean)
        return m_integer != 0;
    if (m_type == Type::Float || m_type == Type::Double)
        return m_real != 0.0;
    return isNumber() && m_integer != 0;
}

std::int64_t JavaValue::asInteger() const {
    return (isNumber() || m_type == Type::Boolean) ? m_integer : 0;
}

double JavaValue::asDouble() const {
    return (isNumber() || m_type == Type::Boolean) ? m_real : 0.0;
}

char JavaValue::signatureLetter() const {
    switch (m_type) {
    case Type::Void:
        return 'V';
    case Type::Boolean:
        return 'Z';
    case Type::Byte:
        return 'B';
    case Type::Char:
        return 'C';
    case Type::Short:
        return 'S';
    case Type::Int:
        return 'I';
    case Type::Long:
        return 'J';
    case Type::Float:
        return 'F';
    case Type::Double:
        return 'D';
    default:
        return 'L';
    }
}

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

std::string JavaValue::toJson() const {
    switch (m_type) {
    case Type::Boolean:
        return m_integer ? "true" : "false";
    case Type::Byte:
    case Type::Char:
    case Type::Short:
    case Type::Int:
    case Type::Long:
        return std::to_string(m_integer);
    case Type::Float:
    case Type::Double: {
        if (!std::isfinite(m_real))
            return "null";
        char buf[64];
        // The shortest text that reads back as the same value of the argument's own type, so a
        // float 0.1 prints as 0.1 and not as its double expansion.
        const auto result = m_type == Type::Float
                                ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(m_real))
                                : std::to_chars(buf, buf + sizeof buf, m_real);
        return std::string(buf, result.ptr);
    }
    case Type::String: {
        std::string out;
        appendJsonString(out, m_text);
        return out;
    }
    default:
        return "null";
    }
}

bool JavaValue::operator==(const JavaValue& other) const {
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Float: {
        const float a = static_cast<float>(m_real);
        const float b = static_cast<float>(other.m_real);
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case Type::Double:
        return std::memcmp(&m_real, &other.m_real, sizeof m_real) == 0;
    case Type::String:
        return m_text == other.m_text;
    default:
        return m_integer == other.m_integer;
    }
}

} // namespace vorlen::engine
