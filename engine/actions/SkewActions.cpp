#include "engine/actions/SkewActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return makeAutoreleased<SkewTo>(
        [&](SkewTo& a) { return a.initWithDuration(duration, skewX, skewY); });
}

bool SkewTo::initWithDuration(float duration, float skewX, float skewY) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_endSkewX = skewX;
    m_endSkewY = skewY;
    return true;
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    m_startSkewX = target->getSkewX();
    m_startSkewY = target->getSkewY();
    m_deltaX = m_endSkewX - m_startSkewX;
    m_deltaY = m_endSkewY - m_startSkewY;
}

void SkewTo::update(float t) {
    if (!m_target)
        return;
    if (t == 1.0f) {
        m_target->setSkewX(m_endSkewX);
        m_target->setSkewY(m_endSkewY);
        return;
    }
    m_target->setSkewX(m_startSkewX + m_deltaX * t);
    m_target->setSkewY(m_startSkewY + m_deltaY * t);
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return makeAutoreleased<SkewBy>(
        [&](SkewBy& a) { return a.initWithDuration(duration, deltaX, deltaY); });
}

bool SkewBy::initWithDuration(float duration, float deltaX, float deltaY) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_deltaX = deltaX;
    m_deltaY = deltaY;
    return true;
}

void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        m_startSkewX = target->getSkewX();
        m_startSkewY = target->getSkewY();
    }
}

void SkewBy::update(float t) {
    if (!m_target)
        return;
    m_target->setSkewX(m_startSkewX + m_deltaX * t);
    m_target->setSkewY(m_startSkewY + m_deltaY * t);
}

SkewBy* SkewBy::reverse() const {
    return SkewBy::create(m_duration, -m_deltaX, -m_deltaY);
}

} // namespace vorlen::engine
