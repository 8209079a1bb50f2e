#pragma once

// A 2D affine transform: a 2x2 linear part and a translation.
//   x' = a * x + c * y + tx
//   y' = b * x + d * y + ty

#include "engine/base/Geometry.h"

namespace vorlen::engine {

struct Affine {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static constexpr Affine identity() { return {}; }
    static Affine translation(float x, float y);
    static Affine scaling(float sx, float sy);
    // Turns clockwise by the given degrees (y up), the engine's sense of positive rotation.
    static Affine rotationClockwise(float degrees);

    // The transform that applies `first`, then `second`.
    static Affine concat(const Affine& first, const Affine& second);

    // The point through the whole transform.
    Vec2 apply(const Vec2& p) const;
    // The vector through the linear part only (no translation).
    Vec2 applyLinear(const Vec2& v) const;
    // The bounding rectangle of the four transformed corners.
    Rect applyToRect(const Rect& r) const;

    // Determinant of the linear part.
    double determinant() const;
    // The inverse transform. A singular transform (determinant 0, for example a node scaled to
    // 0) has no inverse: the result then has every entry NaN, so a point mapped through it is
    // NaN and lies in no rectangle; use isInvertible() to tell.
    Affine inverted() const;
    bool isInvertible() const;

    bool operator==(const Affine& o) const = default;
};

} // namespace vorlen::engine
