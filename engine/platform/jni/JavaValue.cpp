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

namespace {

// Length of the well-formed UTF-8 sequence at text[i] (1 to 4), or 0 when the bytes there do not
// start one (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut off).
std::size_t utf8SequenceLength(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned lead = byte(0);
    const auto inRange = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    if (lead < 0x80)
        return 1;
    if (inRange(lead, 0xC2, 0xDF))
        return inRange(byte(1), 0x80, 0xBF) ? 2 : 0;
    if (inRange(lead, 0xE0, 0xEF)) {
        const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = lead == 0xED ? 0x9F : 0xBF;
        return inRange(byte(1), lo, hi) && inRange(byte(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (inRange(lead, 0xF0, 0xF4)) {
        const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(byte(1), lo, hi) && inRange(byte(2), 0x80, 0xBF) &&
                       inRange(byte(3), 0x80, 0xBF)
                   ? 4
                   : 0;
    }
    return 0;
}

} // namespace

// Decision: text that is not valid UTF-8 (names and messages from project files) would make the
// JSON invalid; each byte of an invalid sequence is written as U+FFFD.
void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
            } else {
                out.append(text, i, length);
                i += length - 1;
            }
            continue;
        }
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
