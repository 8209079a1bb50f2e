#pragma once

// One number of one of seven kinds. Both long kinds are 32 bits wide (they share the integer
// slots of the value), as the project file format stores 32-bit integers.

#include "vorlen/core/VLSObject.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vorlen {

// The value of a number: one slot per kind family, 8 bytes.
union VLSNumberData {
    bool boolValue;
    std::int32_t intValue;
    std::uint32_t unsignedValue;
    float floatValue;
    double doubleValue;
};

class VLSNumber : public VLSObject {
public:
    enum Kind : int {
        kBoolean = 0,
        kInteger = 1,
        kUnsignedInteger = 2,
        kLong = 3,
        kUnsignedLong = 4,
        kFloat = 5,
        kDouble = 6,
    };

    VLSNumber(int kind, VLSNumberData value);

    // A value with every byte zero: the start of a value that fills one slot, so the bytes
    // beyond that slot are defined.
    static VLSNumberData zeroData() {
        VLSNumberData data;
        std::memset(&data, 0, sizeof data);
        return data;
    }

    const std::string& getClassName() const override;
    static const std::string& className();

    // Factories: each returns a new autoreleased number.
    static VLSNumber* numberWithBoolean(bool value);
    static VLSNumber* numberWithInteger(int value);
    static VLSNumber* numberWithUnsignedInteger(unsigned value);
    static VLSNumber* numberWithLong(std::int32_t value);
    static VLSNumber* numberWithUnsignedLong(std::uint32_t value);
    static VLSNumber* numberWithFloat(float value);
    static VLSNumber* numberWithDouble(double value);
    // A boolean that is true exactly when the text is "t".
    static VLSNumber* numberWithBooleanString(std::string_view text);
    // An unsigned-integer number holding index + 1 (files store positions 1-based, 0 = none).
    static VLSNumber* numberWithIndex(unsigned index);

    // Index conversions, in unsigned 32-bit arithmetic: "none" (0 in files) is 0xFFFFFFFF in
    // memory.
    static std::uint32_t integerFromIndex(std::uint32_t index) { return index + 1u; }
    static std::uint32_t indexFromInteger(std::uint32_t value) { return value - 1u; }
    // The number's unsigned value - 1; a null number counts as 0 (none).
    static std::uint32_t indexWithNumber(const VLSNumber* number);

    // In-place setters for streaming readers: each writes one slot and leaves the kind as it is.
    void setValueWithBooleanString(std::string_view text);
    void setValueWithLong(std::int32_t value);
    void setValueWithDouble(double value);
    // Changes the kind; the value slots are left as they are.
    void setKind(int kind) { m_kind = kind; }

    int getKind() const { return m_kind; }
    const VLSNumberData& getValue() const { return m_value; }
    bool isKindOfBoolean() const { return m_kind == kBoolean; }
    bool isKindOfInteger() const { return m_kind >= kInteger && m_kind <= kUnsignedLong; }
    bool isKindOfReal() const { return m_kind == kFloat || m_kind == kDouble; }

    // Conversions between kinds. Reals are truncated toward zero; a real outside the target
    // range saturates at its nearest end and NaN gives 0, so every value converts without
    // undefined behaviour. A kind outside 0 to 6 gives 0 or false.
    bool getBoolean() const;
    std::int32_t getInteger() const;
    std::uint32_t getUnsignedInteger() const;
    std::int32_t getLong() const { return getInteger(); }
    std::uint32_t getUnsignedLong() const { return getUnsignedInteger(); }
    float getFloat() const;
    double getDouble() const;

    // Text form: "t"/"f"; integers in decimal or, with hex, lower-case hexadecimal of the 32
    // bits without prefix; reals always in "%g" (6 significant digits). An unknown kind gives an
    // empty text.
    std::string getString(bool hex) const;

private:
    bool flag() const;
    // The value as T, by the rules of the getters above.
    template <typename T>
    T converted() const;

    int m_kind;
    VLSNumberData m_value;
};

} // namespace vorlen
