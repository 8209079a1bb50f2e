/*
 * Moves a node along a cubic curve held as offsets from where the run began. BezierBy notes the
 * start position and adds the curve point to it at each update. BezierTo keeps the absolute curve
 * apart and rebuilds the relative one at every start, then lets BezierBy do the motion.
 */
#include "engine/actions/BezierActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

namespace {

// One coordinate of the curve. The start point is zero, so its (1 - t)^3 term drops out; at t =
// 0.5 the weights are 0.375, 0.375 and 0.125.
float bezierAt(float c1, float c2, float end, float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * end;
}

} // namespace

Vec2 BezierBy::pointAt(const BezierConfig& c, float t) {
    return {bezierAt(c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
            bezierAt(c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t)};
}

BezierBy* BezierBy::create(float duration, const BezierConfig& curve) {
    return makeAutoreleased<BezierBy>(
        [&](BezierBy& a) { return a.initWithDuration(duration, curve); });
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& curve) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_config = curve;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_startPosition = target->getPosition();
}

void BezierBy::update(float t) {
    // Computed from the stored start, not from the current position, so rounding does not build up
    // and any other move made during the run is overwritten.
    if (m_target)
        m_target->setPosition(m_startPosition + pointAt(m_config, t));
}

BezierBy* BezierBy::reverse() const {
    const BezierConfig& c = m_config;
    BezierConfig r;
    // Shifts the points so that the old end becomes the origin, and swaps the controls. On one
    // axis, controls 2 and 5 with end 10 become -5 and -8 with end -10.
    r.controlPoint1 = c.controlPoint2 - c.endPosition;
    r.controlPoint2 = c.controlPoint1 - c.endPosition;
    r.endPosition = -c.endPosition;
    return BezierBy::create(m_duration, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& curve) {
    return makeAutoreleased<BezierTo>(
        [&](BezierTo& a) { return a.initWithDuration(duration, curve); });
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& curve) {
    if (!BezierBy::initWithDuration(duration, curve))
        return false;
    m_absolute = curve;
    return true;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    if (target) {
        const Vec2 p0 = target->getPosition();
        // Only m_config is rewritten; m_absolute must stay untouched for the next start. An
        // absolute end of 100 with the node at 30 gives 70.
        m_config.endPosition = m_absolute.endPosition - p0;
        m_config.controlPoint1 = m_absolute.controlPoint1 - p0;
        m_config.controlPoint2 = m_absolute.controlPoint2 - p0;
    }
}

void BezierTo::update(float t) {
    // Subtracting the start and adding it again can lose a little in float, so the last update
    // sets the stored end point directly.
    if (t == 1.0f && m_target)
        m_target->setPosition(m_absolute.endPosition);
    else
        BezierBy::update(t);
}

BezierBy* BezierTo::reverse() const {
    return BezierBy::create(m_duration, BezierConfig{});
}

} // namespace vorlen::engine
