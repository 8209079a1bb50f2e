#pragma once

// Skewing of a node, on skew x and skew y (through setSkewX and setSkewY), angles in degrees.
//   SkewTo: linear from the start angles to the end angles as given (no folding of the angles),
//     exactly the end at t = 1. No reverse.
//   SkewBy: start + delta·t; the reverse skews by −delta.

#include "engine/actions/ActionInterval.h"

namespace vorlen::engine {

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    virtual bool initWithDuration(float duration, float skewX, float skewY);

    // New end angles, used from the next start.
    void setEndSkew(float skewX, float skewY) {
        m_endSkewX = skewX;
        m_endSkewY = skewY;
    }
    float getEndSkewX() const { return m_endSkewX; }
    float getEndSkewY() const { return m_endSkewY; }

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    using ActionInterval::initWithDuration;
    float m_endSkewX = 0.0f;
    float m_endSkewY = 0.0f;
    float m_startSkewX = 0.0f;
    float m_startSkewY = 0.0f;
    float m_deltaX = 0.0f;
    float m_deltaY = 0.0f;
};

class SkewBy : public ActionInterval {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    virtual bool initWithDuration(float duration, float deltaX, float deltaY);

    void setDelta(float deltaX, float deltaY) {
        m_deltaX = deltaX;
        m_deltaY = deltaY;
    }
    float getDeltaX() const { return m_deltaX; }
    float getDeltaY() const { return m_deltaY; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewBy* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
    float m_deltaX = 0.0f;
    float m_deltaY = 0.0f;
    float m_startSkewX = 0.0f;
    float m_startSkewY = 0.0f;
};

} // namespace vorlen::engine
