#pragma once

// The parts of a file path, filled by VLSString::getPathFields.

#include <string>

namespace vorlen {

struct VLSPathFields {
    std::string directory;
    std::string name; // without extension
    std::string extension;
};

} // namespace vorlen
