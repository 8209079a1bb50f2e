#include "engine/actions/MoveActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAutoreleased<MoveBy>([&](MoveBy& a) { return a.initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_startPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_target)
        m_target->setPosition(m_startPosition + m_delta * t);
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(m_duration, -m_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAutoreleased<MoveTo>(
        [&](MoveTo& a) { return a.initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_endPosition = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        m_startPosition = target->getPosition();
        m_delta = m_endPosition - m_startPosition;
    }
}

void MoveTo::update(float t) {
    if (!m_target)
        return;
    m_target->setPosition(t == 1.0f ? m_endPosition : m_startPosition + m_delta * t);
}

MoveBy* MoveTo::reverse() const {
    return MoveBy::create(m_duration, Vec2{});
}

} // namespace vorlen::engine
