#include "engine/base/Number.h"

#include "engine/base/Autoreleased.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>

namespace vorlen::engine {

namespace {

std::int64_t truncateClamped(double value) {
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; every double below it truncates into range.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return INT64_MAX;
    if (value <= -kLimit)
        return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

} // namespace

Number* Number::createInteger(std::int64_t value) {
    auto* result = new Number(value);
    return autoreleased(result);
}

Number* Number::createReal(double value) {
    auto* result = new Number(value);
    return autoreleased(result);
}

Number* Number::createBoolean(bool value) {
    auto* result = new Number(value);
    return autoreleased(result);
}

Number* Number::createDate(double secondsSince1970) {
    auto* result = new Number(secondsSince1970);
    result->m_kind = Kind::Date;
    return autoreleased(result);
}

double Number::getDouble() const {
    switch (m_kind) {
    case Kind::Integer:
    case Kind::Boolean:
        return static_cast<double>(m_integer);
    case Kind::Real:
    case Kind::Date:
        break;
    }
    return m_real;
}

std::int64_t Number::getInt64() const {
    switch (m_kind) {
    case Kind::Integer:
    case Kind::Boolean:
        return m_integer;
    case Kind::Real:
    case Kind::Date:
        break;
    }
    return truncateClamped(m_real);
}

int Number::getInt() const {
    const std::int64_t value = getInt64();
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool Number::getBool() const {
    switch (m_kind) {
    case Kind::Integer:
    case Kind::Boolean:
        return m_integer != 0;
    case Kind::Real:
    case Kind::Date:
        break;
    }
    return m_real != 0.0;
}

std::string Number::getText() const {
    char buffer[64];
    switch (m_kind) {
    case Kind::Boolean:
        return m_integer ? "true" : "false";
    case Kind::Integer: {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, m_integer).ptr;
        return std::string(buffer, end);
    }
    case Kind::Real: {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, m_real).ptr;
        return std::string(buffer, end);
    }
    case Kind::Date:
        break;
    }
    if (!std::isfinite(m_real))
        return {};
    const double whole = std::floor(m_real);
    if (whole <= -9.2e18 || whole >= 9.2e18)
        return {};
    const std::time_t seconds = static_cast<std::time_t>(whole);
    std::tm broken{};
    if (!gmtime_r(&seconds, &broken))
        return {};
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &broken);
    return std::string(buffer, length);
}

} // namespace vorlen::engine
