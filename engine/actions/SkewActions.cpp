/*
 * Binds the shared Tween logic to a node's two skew angles: the channel reads and writes them, and
 * the actions add their setup and, for SkewBy, a reverse.
 */
#include "engine/actions/SkewActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

Vec2 SkewChannel::read(const Node& node) {
    return {node.getSkewX(), node.getSkewY()};
}

void SkewChannel::write(Node& node, const Vec2& skew) {
    node.setSkewX(skew.x);
    node.setSkewY(skew.y);
}

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return makeAutoreleased<SkewTo>(
        [&](SkewTo& a) { return a.initWithDuration(duration, skewX, skewY); });
}

bool SkewTo::initWithDuration(float duration, float skewX, float skewY) {
    // The pair becomes the end value here, as this is a To tween; the same call in SkewBy fills
    // m_delta.
    return initTween(duration, {skewX, skewY});
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return makeAutoreleased<SkewBy>(
        [&](SkewBy& a) { return a.initWithDuration(duration, deltaX, deltaY); });
}

bool SkewBy::initWithDuration(float duration, float deltaX, float deltaY) {
    return initTween(duration, {deltaX, deltaY});
}

SkewBy* SkewBy::reverse() const {
    // Negates the deltas as they are now, so a later setDelta on this action does not reach the
    // returned one.
    return SkewBy::create(m_duration, -m_delta.x, -m_delta.y);
}

} // namespace vorlen::engine
