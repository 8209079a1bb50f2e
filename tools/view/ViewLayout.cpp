/*
 * Computes the centred picture rectangle, then uses it to convert points between window and
 * surface. A layout has to come from fit before either conversion is called: both divide by sizes
 * that fit keeps at one or more, while a default layout holds zeros.
 */
#include "tools/view/ViewLayout.h"

#include <algorithm>
#include <cmath>

namespace vorlen::tools {

ViewLayout ViewLayout::fit(int surfaceWidth, int surfaceHeight, int windowWidth, int windowHeight) {
    ViewLayout layout;
    layout.surfaceWidth = std::max(surfaceWidth, 1);
    layout.surfaceHeight = std::max(surfaceHeight, 1);
    const int ww = std::max(windowWidth, 1);
    const int wh = std::max(windowHeight, 1);
    // The tighter side decides: 1024x768 in a 1280x768 window gives min(1.25, 1) = 1, so the
    // picture is 1024 wide with x = 128.
    layout.scale = std::min(static_cast<double>(ww) / layout.surfaceWidth,
                            static_cast<double>(wh) / layout.surfaceHeight);
    layout.width =
        std::clamp(static_cast<int>(std::lround(layout.surfaceWidth * layout.scale)), 1, ww);
    layout.height =
        std::clamp(static_cast<int>(std::lround(layout.surfaceHeight * layout.scale)), 1, wh);
    layout.x = (ww - layout.width) / 2;
    layout.y = (wh - layout.height) / 2;
    return layout;
}

bool ViewLayout::toSurface(double windowX, double windowY, float* surfaceX, float* surfaceY) const {
    // The centre of a window pixel maps into the surface pixel it shows.
    const double sx = (windowX + 0.5 - x) * surfaceWidth / width;
    const double sy = (windowY + 0.5 - y) * surfaceHeight / height;
    // Tested before clamping, because the clamped outputs, written in either case, would pass for
    // inside.
    const bool inside = sx >= 0.0 && sy >= 0.0 && sx < surfaceWidth && sy < surfaceHeight;
    *surfaceX = static_cast<float>(std::clamp(std::floor(sx), 0.0, surfaceWidth - 1.0));
    *surfaceY = static_cast<float>(std::clamp(std::floor(sy), 0.0, surfaceHeight - 1.0));
    return inside;
}

void ViewLayout::toWindow(float surfaceX, float surfaceY, double* windowX, double* windowY) const {
    *windowX = x + static_cast<double>(surfaceX) * width / surfaceWidth;
    *windowY = y + static_cast<double>(surfaceY) * height / surfaceHeight;
}

} // namespace vorlen::tools
