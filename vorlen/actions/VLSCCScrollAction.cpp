#include "vorlen/actions/VLSCCScrollAction.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace vorlen {

VLSCCScrollAction* VLSCCScrollAction::create(const engine::Vec2& speed, const engine::Vec2& minimum,
                                             const engine::Vec2& maximum, float deceleration,
                                             float backSpeed) {
    return engine::makeAutoreleased<VLSCCScrollAction>([&](VLSCCScrollAction& action) {
        return action.initWithSpeed(speed, minimum, maximum, deceleration, backSpeed);
    });
}

bool VLSCCScrollAction::initWithSpeed(const engine::Vec2& speed, const engine::Vec2& minimum,
                                      const engine::Vec2& maximum, float deceleration,
                                      float backSpeed) {
    if (!initWithDuration(0.0f))
        return false;
    // Decision: speeds and bounds that are not numbers would carry NaN into the node; they
    // count as no speed and as no bound.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    m_axes[0].initialSpeed = finite(speed.x);
    m_axes[1].initialSpeed = finite(speed.y);
    m_axes[0].minimum = finite(minimum.x);
    m_axes[1].minimum = finite(minimum.y);
    m_axes[0].maximum = finite(maximum.x);
    m_axes[1].maximum = finite(maximum.y);
    m_deceleration = std::isfinite(deceleration) ? std::fabs(deceleration) : 0.0f;
    // Decision: without a deceleration a fling would never come to rest; there is none then.
    if (!(m_deceleration > 0.0f)) {
        m_axes[0].initialSpeed = 0.0f;
        m_axes[1].initialSpeed = 0.0f;
    }
    m_backSpeed = std::isfinite(backSpeed) ? backSpeed : 0.0f;
    return true;
}

void VLSCCScrollAction::startWithTarget(engine::Node* target) {
    VLSPausable<engine::ActionInterval>::startWithTarget(target);
    for (Axis& axis : m_axes) {
        axis.speed = axis.initialSpeed;
        axis.back = false;
        axis.backProgress = 0.0f;
        axis.done = false;
    }
    m_speed = engine::Vec2(m_axes[0].speed, m_axes[1].speed);
}

float VLSCCScrollAction::excessOf(const Axis& axis, float p) {
    if (p > axis.maximum)
        return p - axis.maximum;
    if (p < axis.minimum)
        return p - axis.minimum;
    return 0.0f;
}

void VLSCCScrollAction::startBack(Axis& axis, float value) const {
    const float excess = excessOf(axis, value);
    // Decision: without a back speed the way back would take for ever and the fling would never
    // end; the axis then ends on the bound at once. Inside the bounds there is no way back.
    if (excess == 0.0f || !(m_backSpeed > 0.0f)) {
        axis.backStart = value - excess;
        axis.backDistance = 0.0f;
        axis.backDuration = 0.0f;
        axis.backProgress = 1.0f;
        axis.back = true;
        axis.done = true;
        return;
    }
    axis.back = true;
    axis.backStart = value;
    axis.backDistance = -excess;
    axis.backDuration = std::fabs(excess) / m_backSpeed;
    axis.backProgress = 0.0f;
}

float VLSCCScrollAction::stepAxis(Axis& axis, float p, float dt) const {
    if (axis.done)
        return axis.back ? axis.backStart + axis.backDistance : p;
    if (axis.back) {
        axis.backProgress += dt / axis.backDuration;
        if (axis.backProgress >= 1.0f) {
            axis.backProgress = 1.0f;
            axis.done = true;
        }
        return axis.backStart + axis.backDistance * axis.backProgress;
    }
    const float excess = excessOf(axis, p);
    const float deceleration = excess != 0.0f ? m_deceleration * std::fabs(excess) : m_deceleration;
    const float slowed = deceleration * dt;
    if (axis.speed > 0.0f)
        axis.speed = axis.speed > slowed ? axis.speed - slowed : 0.0f;
    else
        axis.speed = -axis.speed > slowed ? axis.speed + slowed : 0.0f;
    const float value = p + axis.speed * dt;
    if (axis.speed == 0.0f) {
        if (excess != 0.0f || excessOf(axis, value) != 0.0f) {
            startBack(axis, value);
            if (axis.done) // no way back: on the bound at once
                return axis.backStart;
        } else {
            axis.done = true;
        }
    }
    return value;
}

void VLSCCScrollAction::step(float dt) {
    if (m_paused || !m_target)
        return;
    engine::Vec2 position = m_target->getPosition();
    float* values[2] = {&position.x, &position.y};
    for (int i = 0; i < 2; ++i) {
        Axis& axis = m_axes[i];
        if (!axis.done && !axis.back && std::fabs(axis.initialSpeed) <= kSpeedEpsilon) {
            // Decision: an axis that starts without speed would never end and keep the whole
            // fling running; it ends at once, or first goes back when it was let go outside its
            // bounds.
            axis.speed = 0.0f;
            startBack(axis, *values[i]);
            if (axis.done && axis.backDistance == 0.0f && excessOf(axis, *values[i]) == 0.0f)
                continue;
        }
        *values[i] = stepAxis(axis, *values[i], dt);
    }
    m_speed = engine::Vec2(m_axes[0].speed, m_axes[1].speed);
    if (position != m_target->getPosition()) {
        m_target->setPositionX(position.x);
        m_target->setPositionY(position.y);
    }
}

void VLSCCScrollAction::update(float t) {
    (void)t;
}

bool VLSCCScrollAction::isDone() const {
    return m_axes[0].done && m_axes[1].done;
}

void VLSCCScrollAction::stop() {
    const bool finished = isDone();
    VLSPausable<engine::ActionInterval>::stop();
    if (finished && m_finishCall) {
        // The call may drop the last reference to the action that holds it.
        const std::function<void()> call = m_finishCall;
        call();
    }
}

} // namespace vorlen
