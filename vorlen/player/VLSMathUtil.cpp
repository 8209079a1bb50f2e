#include "vorlen/player/VLSMathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vorlen {

namespace {

struct Extent {
    double least = std::numeric_limits<double>::max();
    double greatest = std::numeric_limits<double>::lowest();
};

// Projections on the axis, each dot product computed in single precision.
Extent project(const std::vector<engine::Vec2>& polygon, const engine::Vec2& axis) {
    Extent extent;
    for (const engine::Vec2& p : polygon) {
        const float dot = p.x * axis.x + p.y * axis.y;
        extent.least = std::min(extent.least, static_cast<double>(dot));
        extent.greatest = std::max(extent.greatest, static_cast<double>(dot));
    }
    return extent;
}

// True when one edge normal of `edges` separates a and b.
bool hasSeparatingAxis(const std::vector<engine::Vec2>& edges, const std::vector<engine::Vec2>& a,
                       const std::vector<engine::Vec2>& b) {
    const std::size_t n = edges.size();
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vec2& p = edges[i];
        const engine::Vec2& next = edges[(i + 1) % n];
        const engine::Vec2 axis(next.y - p.y, p.x - next.x);
        const Extent ea = project(a, axis);
        const Extent eb = project(b, axis);
        if (eb.least > ea.greatest || ea.least > eb.greatest)
            return true;
    }
    return false;
}

// The counter-clockwise angle of a vector in [0, 2 pi]; the zero vector has the angle 0.
double angleOf(double x, double y) {
    if (x == 0.0 && y == 0.0)
        return 0.0;
    const double t = std::atan(std::fabs(y / x));
    if (x < 0.0 && y < 0.0)
        return std::numbers::pi + t;
    if (x < 0.0)
        return std::numbers::pi - t;
    if (y < 0.0)
        return 2.0 * std::numbers::pi - t;
    return t;
}

} // namespace

bool VLSMathUtil::isPolygonsIntersecting(const std::vector<engine::Vec2>& a,
                                         const std::vector<engine::Vec2>& b) {
    // Without points there is nothing to overlap (with no edges, no axis would say so).
    if (a.empty() || b.empty())
        return false;
    return !hasSeparatingAxis(a, a, b) && !hasSeparatingAxis(b, a, b);
}

double VLSMathUtil::triangleTheta(const engine::Vec2& p0, const engine::Vec2& p1,
                                  const engine::Vec2& p2) {
    const double ux = static_cast<double>(p1.x) - p0.x;
    const double uy = static_cast<double>(p1.y) - p0.y;
    const double wx = static_cast<double>(p2.x) - p0.x;
    const double wy = static_cast<double>(p2.y) - p0.y;
    // Rotate w by minus the angle of u.
    const double theta = angleOf(ux, uy);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double rx = wx * c + wy * s;
    const double ry = wy * c - wx * s;
    const double result = angleOf(rx, ry);
    // 2 pi minus a tiny angle rounds to 2 pi itself: that is the angle 0.
    return result >= 2.0 * std::numbers::pi ? 0.0 : result;
}

} // namespace vorlen
