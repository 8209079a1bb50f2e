#include "engine/actions/JumpActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace vorlen::engine {

Vec2 JumpBy::offsetAt(const Vec2& delta, float height, int jumps, float t) {
    float hop = 0.0f;
    if (jumps > 0) {
        const float f = std::fmod(t * static_cast<float>(jumps), 1.0f);
        hop = height * 4.0f * f * (1.0f - f);
    }
    return {delta.x * t, delta.y * t + hop};
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(
        [&](JumpBy& a) { return a.initWithDuration(duration, delta, height, jumps); });
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_delta = delta;
    m_height = height;
    m_jumps = jumps > 0 ? jumps : 0;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_startPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (m_target)
        m_target->setPosition(m_startPosition + offsetAt(m_delta, m_height, m_jumps, t));
}

JumpBy* JumpBy::reverse() const {
    return JumpBy::create(m_duration, -m_delta, m_height, m_jumps);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(
        [&](JumpTo& a) { return a.initWithDuration(duration, position, height, jumps); });
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    if (!JumpBy::initWithDuration(duration, Vec2{}, height, jumps))
        return false;
    m_endPosition = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    if (target)
        m_delta = m_endPosition - m_startPosition;
}

JumpBy* JumpTo::reverse() const {
    return nullptr;
}

} // namespace vorlen::engine
