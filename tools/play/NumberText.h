#pragma once

// Numbers in the command line and the events file: the whole text must be the number.

#include <charconv>
#include <string>
#include <system_error>

namespace vorlen::tools {

// The whole text as a number of that type (an optional leading '+'); nothing else may follow.
template <typename T>
bool parseWhole(const std::string& text, T* value) {
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, last, *value);
    return result.ec == std::errc() && result.ptr == last;
}

} // namespace vorlen::tools
