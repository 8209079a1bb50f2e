#pragma once

// Two geometric tests: whether two convex polygons overlap, and the angle between two vectors
// that start at one point.

#include "engine/base/Geometry.h"

#include <vector>

namespace vorlen {

class VLSMathUtil {
public:
    VLSMathUtil() = delete;

    // Whether two convex polygons, each a list of points in order (either winding), overlap,
    // by separating axes: the normal of every edge of a, then of b; polygons that only touch
    // overlap. A polygon without points overlaps nothing. Points and segments are tested on
    // the other polygon's edge normals only, as polygons of their own have no area to
    // separate.
    static bool isPolygonsIntersecting(const std::vector<engine::Vec2>& a,
                                       const std::vector<engine::Vec2>& b);

    // The counter-clockwise angle in radians, in [0, 2 pi), from p1 - p0 to p2 - p0. A zero
    // vector has the angle 0.
    static double triangleTheta(const engine::Vec2& p0, const engine::Vec2& p1,
                                const engine::Vec2& p2);
};

} // namespace vorlen
