/*
 * Builds, combines, applies and inverts 2D affine transforms. Entries are stored as float, but
 * products and sums are worked out in double and rounded once per result, so chains of transforms
 * lose less precision.
 */
#include "engine/base/Affine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vorlen::engine {

Affine Affine::translation(float x, float y) {
    return {1.0f, 0.0f, 0.0f, 1.0f, x, y};
}

Affine Affine::scaling(float sx, float sy) {
    return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
}

// At 90 degrees cs is about 0 and sn is 1, so the point (1, 0) goes to (0, -1).
Affine Affine::rotationClockwise(float degrees) {
    const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto cs = static_cast<float>(std::cos(r));
    const auto sn = static_cast<float>(std::sin(r));
    // Clockwise with y up: the x axis goes to (cos, -sin), the y axis to (sin, cos).
    return {cs, -sn, sn, cs, 0.0f, 0.0f};
}

// Order matters: scaling by 2 and then moving by 10 takes x = 1 to 12, the other way round to 22.
Affine Affine::concat(const Affine& t1, const Affine& t2) {
    // t2(t1(p)): linear parts multiply as t2 * t1, the translation of t1 goes through t2.
    const double a = double(t2.a) * t1.a + double(t2.c) * t1.b;
    const double b = double(t2.b) * t1.a + double(t2.d) * t1.b;
    const double c = double(t2.a) * t1.c + double(t2.c) * t1.d;
    const double d = double(t2.b) * t1.c + double(t2.d) * t1.d;
    const double tx = double(t2.a) * t1.tx + double(t2.c) * t1.ty + t2.tx;
    const double ty = double(t2.b) * t1.tx + double(t2.d) * t1.ty + t2.ty;
    return {float(a), float(b), float(c), float(d), float(tx), float(ty)};
}

Vec2 Affine::apply(const Vec2& p) const {
    return {float(double(a) * p.x + double(c) * p.y + tx),
            float(double(b) * p.x + double(d) * p.y + ty)};
}

Vec2 Affine::applyLinear(const Vec2& v) const {
    return {float(double(a) * v.x + double(c) * v.y), float(double(b) * v.x + double(d) * v.y)};
}

// All four corners are needed, since a rotation can make any of them the extreme one. Taking
// minimum and maximum also keeps the size from going negative under a mirroring scale.
Rect Affine::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

double Affine::determinant() const {
    return double(a) * d - double(b) * c;
}

bool Affine::isInvertible() const {
    const double det = determinant();
    // The finite test also turns away transforms with NaN or infinite entries in the linear part.
    return det != 0.0 && std::isfinite(det);
}

Affine Affine::inverted() const {
    if (!isInvertible()) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    const double det = determinant();
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    // The translation is undone through the inverse linear part. For scale 2 and tx 10, ia is 0.5
    // and itx is -5, so 12 maps back to 1.
    const double itx = -(ia * tx + ic * ty);
    const double ity = -(ib * tx + id * ty);
    return {float(ia), float(ib), float(ic), float(id), float(itx), float(ity)};
}

} // namespace vorlen::engine
