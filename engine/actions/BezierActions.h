#pragma once

// Moves along a cubic curve (through the node's setPosition).
//   BezierBy: with the curve relative to the start position p0,
//     position = p0 + 3(1−t)²t·c1 + 3(1−t)t²·c2 + t³·end.
//   BezierTo: the curve is absolute; each start makes a working copy relative to the node's
//     position at that start, so the same action can run again from elsewhere.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace vorlen::engine {

struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;

    constexpr bool operator==(const BezierConfig& o) const = default;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& curve);
    virtual bool initWithDuration(float duration, const BezierConfig& curve);

    // The relative curve of the run.
    void setConfig(const BezierConfig& curve) { m_config = curve; }
    const BezierConfig& getConfig() const { return m_config; }
    // New relative end point; the control points are kept.
    void setEndPosition(const Vec2& end) { m_config.endPosition = end; }
    const Vec2& getStartPosition() const { return m_startPosition; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The same path backwards: controls (c2 − end, c1 − end), end −end.
    BezierBy* reverse() const override;

    // 3(1−t)²t·c1 + 3(1−t)t²·c2 + t³·end, each coordinate in float.
    static Vec2 pointAt(const BezierConfig& curve, float t);

protected:
    using ActionInterval::initWithDuration;
    BezierConfig m_config;
    Vec2 m_startPosition;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& curve);
    bool initWithDuration(float duration, const BezierConfig& curve) override;

    // The absolute curve that every start works from.
    void setAbsoluteConfig(const BezierConfig& curve) { m_absolute = curve; }
    const BezierConfig& getAbsoluteConfig() const { return m_absolute; }
    // New absolute end point; the control points are kept.
    void setAbsoluteEndPosition(const Vec2& end) { m_absolute.endPosition = end; }

    // The working curve := the absolute curve minus the node's position.
    void startWithTarget(Node* target) override;
    // As the relative curve, landing exactly on the absolute end point at t = 1.
    void update(float t) override;
    // Like an absolute straight move, the reverse is made before any run knows its start: a
    // curve of zero points, which leaves the node where it is.
    BezierBy* reverse() const override;

protected:
    BezierConfig m_absolute;
};

} // namespace vorlen::engine
