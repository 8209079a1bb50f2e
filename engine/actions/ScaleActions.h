#pragma once

// Scaling of a node, on scale x and scale y separately (through setScaleX and setScaleY).
//   ScaleTo: linear from the start factors to the end factors, exactly the end at t = 1.
//     No reverse.
//   ScaleBy: the end factors are start × factors, computed at each start, then as ScaleTo. The
//     reverse scales by (1/fx, 1/fy); a zero factor has no inverse, so then there is no reverse.

#include "engine/actions/Tween.h"

namespace vorlen::engine {

// Scale x and scale y.
struct ScaleChannel : TweenChannel {
    static Vec2 read(const Node& node);
    static void write(Node& node, const Vec2& scale);
};

class ScaleTo : public Tween<ScaleChannel, TweenKind::To> {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    virtual bool initWithDuration(float duration, float scaleX, float scaleY);

    // New end factors, used from the next start.
    void setEndScale(float scaleX, float scaleY) { m_end = {scaleX, scaleY}; }
    float getEndScaleX() const { return m_end.x; }
    float getEndScaleY() const { return m_end.y; }

protected:
    using ActionInterval::initWithDuration;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool initWithDuration(float duration, float factorX, float factorY) override;

    // New factors, applied at the next start.
    void setFactors(float factorX, float factorY) {
        m_factorX = factorX;
        m_factorY = factorY;
    }
    float getFactorX() const { return m_factorX; }
    float getFactorY() const { return m_factorY; }

    void startWithTarget(Node* target) override;
    ScaleBy* reverse() const override;

protected:
    float m_factorX = 1.0f;
    float m_factorY = 1.0f;
};

} // namespace vorlen::engine
