#pragma once

// A number value of the engine: what property lists give for integers, reals, booleans and dates.
//
// How property-list scalars appear (see PropertyList.h): an integer is a Number of kind Integer
// (signed 64-bit), a real one of kind Real, a boolean one of kind Boolean, a date one of kind Date
// holding seconds since 1970-01-01 00:00:00 UTC. None of them is turned into text by the reader;
// getText() gives a text form for callers that want one.

#include "engine/base/Object.h"

#include <cstdint>
#include <string>

namespace vorlen::engine {

class Number : public Object {
public:
    enum class Kind { Integer, Real, Boolean, Date };

    explicit Number(std::int64_t value) : m_kind(Kind::Integer), m_integer(value) {}
    explicit Number(double value) : m_kind(Kind::Real), m_real(value) {}
    explicit Number(bool value) : m_kind(Kind::Boolean), m_integer(value ? 1 : 0) {}

    // New autoreleased numbers.
    static Number* createInteger(std::int64_t value);
    static Number* createReal(double value);
    static Number* createBoolean(bool value);
    // A date, in seconds since 1970-01-01 00:00:00 UTC.
    static Number* createDate(double secondsSince1970);

    Kind getKind() const { return m_kind; }
    bool isInteger() const { return m_kind == Kind::Integer; }
    bool isReal() const { return m_kind == Kind::Real; }
    bool isBoolean() const { return m_kind == Kind::Boolean; }
    bool isDate() const { return m_kind == Kind::Date; }

    // The value as a double: integers converted, booleans 0 or 1, dates their seconds since 1970.
    double getDouble() const;
    // The value as a signed 64-bit integer: reals and dates truncated toward zero and clamped to
    // the range (NaN gives 0), booleans 0 or 1.
    std::int64_t getInt64() const;
    // getInt64() clamped to the range of int.
    int getInt() const;
    // False only for zero (0, 0.0, -0.0, false, the date 1970-01-01 00:00:00); NaN is true.
    bool getBool() const;

    // Text form: integers in decimal; reals in the shortest form that reads back to the same
    // double ("0.5", "1e+100", "inf", "-inf", "nan"); booleans "true" or "false"; dates as
    // "YYYY-MM-DDTHH:MM:SSZ" in UTC, whole seconds (empty when the date is out of range).
    std::string getText() const;

private:
    Kind m_kind;
    std::int64_t m_integer = 0;
    double m_real = 0.0;
};

} // namespace vorlen::engine
