#pragma once

// One Java value as the host sees it: an argument of a static call or what the call answers.
// Primitive types keep their JNI type (a float argument stays a float, a boolean a boolean);
// strings are UTF-8; a Java null (a null string or object) is its own type.

#include <cstdint>
#include <string>

namespace vorlen::engine {

class JavaValue {
public:
    enum class Type : std::uint8_t {
        Void,
        Boolean,
        Byte,
        Char,
        Short,
        Int,
        Long,
        Float,
        Double,
        String,
        Null,
        // Any other object: only its presence is known (the host's bridge never passes one).
        Object,
    };

    JavaValue() = default;
    static JavaValue voidValue() { return {}; }
    static JavaValue boolean(bool v);
    static JavaValue byteValue(std::int8_t v);
    static JavaValue charValue(std::uint16_t v);
    static JavaValue shortValue(std::int16_t v);
    static JavaValue intValue(std::int32_t v);
    static JavaValue longValue(std::int64_t v);
    static JavaValue floatValue(float v);
    static JavaValue doubleValue(double v);
    static JavaValue string(std::string utf8);
    static JavaValue null();
    static JavaValue object();

    Type getType() const { return m_type; }
    bool isNumber() const;
    bool isString() const { return m_type == Type::String; }

    // The value as a bool (booleans; numbers are true when not 0), as a whole number (integer
    // types; booleans give 0 or 1; floats truncated toward 0, NaN and out-of-range values 0)
    // and as a double (numbers, booleans 0 or 1). Other types read as false / 0.
    bool asBool() const;
    std::int64_t asInteger() const;
    double asDouble() const;
    // The text of a string; "" for every other type.
    const std::string& asString() const { return m_text; }

    // The JNI type letter of the value ('Z', 'I', 'F', ...; 'L' for strings, null and objects;
    // 'V' for void).
    char signatureLetter() const;

    // The value as JSON: numbers as numbers (floats with the shortest text that reads back as
    // the same float, NaN and infinities as null), booleans as true/false, strings as strings
    // (escaped), null and objects as null, void as null.
    std::string toJson() const;

    // Same type and same value (floats compare bit for bit, so NaN equals NaN).
    bool operator==(const JavaValue& other) const;

private:
    // A value of a whole-number type (its real reading is the same number) and one of a
    // floating-point type (its whole reading truncates toward zero, 0 when out of range).
    static JavaValue whole(Type type, std::int64_t v);
    static JavaValue fractional(Type type, double v);

    Type m_type = Type::Void;
    std::int64_t m_integer = 0;
    double m_real = 0.0;
    std::string m_text;
};

// Appends `text` to `out` as a JSON string (quoted, with ", \ and control characters escaped;
// each byte of a sequence that is not valid UTF-8 becomes U+FFFD).
void appendJsonString(std::string& out, const std::string& text);

} // namespace vorlen::engine
