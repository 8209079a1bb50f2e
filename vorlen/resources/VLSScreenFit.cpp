/*
 * Works out how a page is scaled and turned to suit the running screen. Both functions are pure
 * and read the same orientation code, so callers must pass the same value to each.
 */
#include "vorlen/resources/VLSScreenFit.h"

#include <algorithm>

namespace vorlen {

std::pair<float, float> VLSScreenFit::scale(std::int32_t scaleMode, const engine::Size& model,
                                            std::int32_t orientation, const engine::Size& screen) {
    // Written as a negation so that a NaN size is refused along with zero and negative ones,
    // before the divisions below.
    if (!(model.width > 0.0f) || !(model.height > 0.0f))
        return {1.0f, 1.0f};
    float modelWidth = model.width;
    float modelHeight = model.height;
    const bool turned = orientation == 2 || orientation == 3;
    if (turned)
        std::swap(modelWidth, modelHeight);
    const float ratioX = screen.width / modelWidth;
    const float ratioY = screen.height / modelHeight;
    switch (scaleMode) {
    case kScaleModeFit: {
        const float s = std::min(ratioX, ratioY);
        return {s, s};
    }
    case kScaleModeFill: {
        const float s = std::max(ratioX, ratioY);
        return {s, s};
    }
    case kScaleModeStretch:
        // After a quarter turn the model's x axis runs along the screen's height, so the factors
        // trade places. A 320x480 model on a 960x320 screen has ratios 2 and 1 and returns (1, 2).
        if (turned)
            return {screen.height / modelHeight, screen.width / modelWidth};
        return {ratioX, ratioY};
    default:
        return {1.0f, 1.0f};
    }
}

float VLSScreenFit::rotation(std::int32_t orientation) {
    switch (orientation) {
    case 1:
        return 180.0f;
    case 2:
        return 90.0f;
    case 3:
        return -90.0f;
    default:
        return 0.0f;
    }
}

} // namespace vorlen
