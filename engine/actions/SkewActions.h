#pragma once

// Skewing of a node, on skew x and skew y (through setSkewX and setSkewY), angles in degrees.
//   SkewTo: linear from the start angles to the end angles as given (no folding of the angles),
//     exactly the end at t = 1. No reverse.
//   SkewBy: start + delta·t; the reverse skews by −delta.

#include "engine/actions/Tween.h"

namespace vorlen::engine {

// Skew x and skew y.
struct SkewChannel : TweenChannel {
    static Vec2 read(const Node& node);
    static void write(Node& node, const Vec2& skew);
};

class SkewTo : public Tween<SkewChannel, TweenKind::To> {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    virtual bool initWithDuration(float duration, float skewX, float skewY);

    // New end angles, used from the next start.
    void setEndSkew(float skewX, float skewY) { m_end = {skewX, skewY}; }
    float getEndSkewX() const { return m_end.x; }
    float getEndSkewY() const { return m_end.y; }

protected:
    using ActionInterval::initWithDuration;
};

class SkewBy : public Tween<SkewChannel, TweenKind::By> {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    virtual bool initWithDuration(float duration, float deltaX, float deltaY);

    void setDelta(float deltaX, float deltaY) { m_delta = {deltaX, deltaY}; }
    float getDeltaX() const { return m_delta.x; }
    float getDeltaY() const { return m_delta.y; }

    SkewBy* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
};

} // namespace vorlen::engine
