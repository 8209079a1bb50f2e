#include "engine/actions/ScaleActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

Vec2 ScaleChannel::read(const Node& node) {
    return {node.getScaleX(), node.getScaleY()};
}

void ScaleChannel::write(Node& node, const Vec2& scale) {
    node.setScaleX(scale.x);
    node.setScaleY(scale.y);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(
        [&](ScaleTo& a) { return a.initWithDuration(duration, scaleX, scaleY); });
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    return initTween(duration, {scaleX, scaleY});
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(
        [&](ScaleBy& a) { return a.initWithDuration(duration, factorX, factorY); });
}

bool ScaleBy::initWithDuration(float duration, float factorX, float factorY) {
    if (!ScaleTo::initWithDuration(duration, 1.0f, 1.0f))
        return false;
    m_factorX = factorX;
    m_factorY = factorY;
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    // The end factors follow from the node's factors at this start.
    if (target)
        m_end = {target->getScaleX() * m_factorX, target->getScaleY() * m_factorY};
    ScaleTo::startWithTarget(target);
}

ScaleBy* ScaleBy::reverse() const {
    if (m_factorX == 0.0f || m_factorY == 0.0f)
        return nullptr;
    return ScaleBy::create(m_duration, 1.0f / m_factorX, 1.0f / m_factorY);
}

} // namespace vorlen::engine
