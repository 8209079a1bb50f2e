#pragma once

// A text value of the engine (dictionary and array contents, property-list strings). The text is a
// byte string, UTF-8 where it is text; it may hold NUL bytes.

#include "engine/base/Object.h"

#include <string>
#include <string_view>

namespace vorlen::engine {

class String : public Object {
public:
    explicit String(std::string value = {}) : m_value(std::move(value)) {}

    // A new autoreleased string.
    static String* create(std::string value);

    const std::string& getString() const { return m_value; }
    const char* c_str() const { return m_value.c_str(); }
    std::size_t length() const { return m_value.size(); }
    bool isEqual(std::string_view other) const { return m_value == other; }

private:
    std::string m_value;
};

} // namespace vorlen::engine
