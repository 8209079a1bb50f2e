#include "engine/actions/ScaleActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(
        [&](ScaleTo& a) { return a.initWithDuration(duration, scaleX, scaleY); });
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_endScaleX = scaleX;
    m_endScaleY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    m_startScaleX = target->getScaleX();
    m_startScaleY = target->getScaleY();
    m_deltaX = m_endScaleX - m_startScaleX;
    m_deltaY = m_endScaleY - m_startScaleY;
}

void ScaleTo::update(float t) {
    if (!m_target)
        return;
    if (t == 1.0f) {
        m_target->setScaleX(m_endScaleX);
        m_target->setScaleY(m_endScaleY);
        return;
    }
    m_target->setScaleX(m_startScaleX + m_deltaX * t);
    m_target->setScaleY(m_startScaleY + m_deltaY * t);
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
    if (target) {
        m_endScaleX = target->getScaleX() * m_factorX;
        m_endScaleY = target->getScaleY() * m_factorY;
    }
    ScaleTo::startWithTarget(target);
}

ScaleBy* ScaleBy::reverse() const {
    if (m_factorX == 0.0f || m_factorY == 0.0f)
        return nullptr;
    return ScaleBy::create(m_duration, 1.0f / m_factorX, 1.0f / m_factorY);
}

} // namespace vorlen::engine
