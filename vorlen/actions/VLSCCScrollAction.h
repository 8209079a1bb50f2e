#pragma once

// The fling of a scrolled node: each axis keeps its own speed, which a deceleration brings to
// rest; an axis outside its bounds decelerates harder the further out it is and, once at rest,
// goes back to the nearest bound at the back speed. The action has no duration of its own: it is
// done once both axes are done. Pausable: while paused no axis moves.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSPausable.h"

#include <functional>

namespace vorlen {

class VLSCCScrollAction : public VLSPausable<engine::ActionInterval> {
public:
    // Speeds within this of zero count as no speed.
    static constexpr float kSpeedEpsilon = 1.1920929e-7f;

    // An autoreleased fling with that initial speed (points per second, per axis), between the
    // minimum and maximum positions, the deceleration (points per second squared) and the back
    // speed (points per second).
    static VLSCCScrollAction* create(const engine::Vec2& speed, const engine::Vec2& minimum,
                                     const engine::Vec2& maximum, float deceleration,
                                     float backSpeed);
    virtual bool initWithSpeed(const engine::Vec2& speed, const engine::Vec2& minimum,
                               const engine::Vec2& maximum, float deceleration, float backSpeed);

    // Clears the paused flag and both done flags, the speeds start again from the initial ones.
    void startWithTarget(engine::Node* target) override;
    // Both axes, x then y (see the .cpp); nothing while paused.
    void step(float dt) override;
    // Nothing: the work is done by step.
    void update(float t) override;
    bool isDone() const override;
    // The engine's stop, then the finish call when both axes are done.
    void stop() override;

    // Called once when a run ends with both axes done (not when it is stopped before).
    void setFinishCall(std::function<void()> call) { m_finishCall = std::move(call); }

    const engine::Vec2& getCurrentSpeed() const { return m_speed; }
    bool isDoneX() const { return m_axes[0].done; }
    bool isDoneY() const { return m_axes[1].done; }

private:
    struct Axis {
        float initialSpeed = 0.0f;
        float speed = 0.0f;
        float minimum = 0.0f;
        float maximum = 0.0f;
        bool back = false;
        float backDuration = 0.0f;
        float backProgress = 0.0f;
        float backDistance = 0.0f;
        float backStart = 0.0f;
        bool done = false;
    };
    // The new value of one axis at position p after dt seconds.
    float stepAxis(Axis& axis, float p, float dt) const;
    // How far p lies beyond the bounds: positive above the maximum, negative below the minimum.
    static float excessOf(const Axis& axis, float p);
    // Starts the way back from value to the nearest bound, or ends the axis there.
    void startBack(Axis& axis, float value) const;

    using ActionInterval::initWithDuration;
    Axis m_axes[2];
    engine::Vec2 m_speed;
    float m_deceleration = 0.0f;
    float m_backSpeed = 0.0f;
    std::function<void()> m_finishCall;
};

} // namespace vorlen
