#include "engine/actions/RotateActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace vorlen::engine {

RotateTo* RotateTo::create(float duration, float angle) {
    return create(duration, angle, angle);
}

RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    return makeAutoreleased<RotateTo>(
        [&](RotateTo& a) { return a.initWithDuration(duration, angleX, angleY); });
}

bool RotateTo::initWithDuration(float duration, float angleX, float angleY) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_destinationX = angleX;
    m_destinationY = angleY;
    return true;
}

void RotateTo::shortestTurn(float current, float destination, float& start, float& diff) {
    start = std::fmod(current, 360.0f);
    diff = std::fmod(destination - start, 360.0f);
    if (diff > 180.0f)
        diff -= 360.0f;
    if (diff < -180.0f)
        diff += 360.0f;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    shortestTurn(target->getRotationX(), m_destinationX, m_startAngleX, m_diffAngleX);
    shortestTurn(target->getRotationY(), m_destinationY, m_startAngleY, m_diffAngleY);
}

void RotateTo::update(float t) {
    if (!m_target)
        return;
    m_target->setRotationX(m_startAngleX + m_diffAngleX * t);
    m_target->setRotationY(m_startAngleY + m_diffAngleY * t);
}

Vec2 RotationChannel::read(const Node& node) {
    return {node.getRotationX(), node.getRotationY()};
}

void RotationChannel::write(Node& node, const Vec2& angles) {
    node.setRotationX(angles.x);
    node.setRotationY(angles.y);
}

RotateBy* RotateBy::create(float duration, float delta) {
    return create(duration, delta, delta);
}

RotateBy* RotateBy::create(float duration, float deltaX, float deltaY) {
    return makeAutoreleased<RotateBy>(
        [&](RotateBy& a) { return a.initWithDuration(duration, deltaX, deltaY); });
}

bool RotateBy::initWithDuration(float duration, float deltaX, float deltaY) {
    return initTween(duration, {deltaX, deltaY});
}

RotateBy* RotateBy::reverse() const {
    return RotateBy::create(m_duration, -m_delta.x, -m_delta.y);
}

} // namespace vorlen::engine
