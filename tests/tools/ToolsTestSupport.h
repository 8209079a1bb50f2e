#pragma once

// Helpers shared by the tests of the project-file tool: a scratch folder, file access and a
// strict comparison of JSON values.

#include "tests/support/ScratchFolder.h"

#include <cstddef>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace vorlen::tools::test {

using vorlen::test::ScratchFolder;
using vorlen::test::writeFile;

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Equality of JSON values that also tells integers from reals (nlohmann's own == takes 2 and
// 2.0 for equal). Signed and unsigned integers count as the same type.
template <typename JsonA, typename JsonB>
bool strictlyEqual(const JsonA& a, const JsonB& b) {
    if (a.is_number_float() != b.is_number_float())
        return false;
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !strictlyEqual(*it, *other))
                return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!strictlyEqual(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace vorlen::tools::test
