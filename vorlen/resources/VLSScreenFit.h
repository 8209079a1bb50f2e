#pragma once

// How a page made for one screen (the model device) is fitted to the running screen: the
// scale factors from model pixels to screen pixels by scale mode, and the rotation of a root
// symbol by its orientation (0 upright, 1 upside down, 2 and 3 turned).

#include "engine/base/Geometry.h"

#include <cstdint>
#include <utility>

namespace vorlen {

class VLSScreenFit {
public:
    // Scale modes; any other value keeps scale 1.
    static constexpr std::int32_t kScaleModeFit = 1;
    static constexpr std::int32_t kScaleModeFill = 2;
    static constexpr std::int32_t kScaleModeStretch = 3;

    // Scale factors (x, y) for a model of that size shown on a screen of that size in pixels,
    // its width and height swapped for orientations 2 and 3. Fit gives the smaller of the two
    // ratios on both axes, fill the larger, stretch each axis its own. (1, 1) for a model
    // without a positive size.
    static std::pair<float, float> scale(std::int32_t scaleMode, const engine::Size& model,
                                         std::int32_t orientation, const engine::Size& screen);
    // 180, 90 or -90 degrees for orientations 1, 2 and 3; 0 otherwise.
    static float rotation(std::int32_t orientation);
};

} // namespace vorlen
