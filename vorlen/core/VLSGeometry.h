#pragma once

// Plain geometry and colour values exchanged with the engine layer.

#include <cstdint>

namespace vorlen {

struct VLSPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct VLSSize {
    float width = 0.0f;
    float height = 0.0f;
};

struct VLSRect {
    VLSPoint origin;
    VLSSize size;
};

struct VLSColor4B {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

} // namespace vorlen
