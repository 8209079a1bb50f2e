#pragma once

// Turns of a node, on rotation x and rotation y separately (through setRotationX and
// setRotationY), angles in degrees, positive clockwise.
//   RotateTo: at the start each start angle is the node's angle reduced modulo 360° (keeping its
//     sign) and each difference is destination − start folded into −180°..180°, so the node
//     takes the short way. Subclasses may overwrite the start angles and differences after this
//     start (they are protected) to turn by the plain difference instead. No reverse.
//   RotateBy: angle = start + delta·t; the reverse turns by −delta.

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Tween.h"

namespace vorlen::engine {

// Not a Tween: the start takes the short way, there is no exact end, and subclasses rewrite the
// per-axis start angles and differences.
class RotateTo : public ActionInterval {
public:
    // The same destination for x and y.
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);
    virtual bool initWithDuration(float duration, float angleX, float angleY);

    // New destinations, used from the next start.
    void setDestination(float angleX, float angleY) {
        m_destinationX = angleX;
        m_destinationY = angleY;
    }
    float getDestinationX() const { return m_destinationX; }
    float getDestinationY() const { return m_destinationY; }
    float getStartAngleX() const { return m_startAngleX; }
    float getStartAngleY() const { return m_startAngleY; }
    float getDiffAngleX() const { return m_diffAngleX; }
    float getDiffAngleY() const { return m_diffAngleY; }

    void startWithTarget(Node* target) override;
    void update(float t) override;

    // The short-way rule for one axis: start reduced modulo 360°, difference folded.
    static void shortestTurn(float current, float destination, float& start, float& diff);

protected:
    using ActionInterval::initWithDuration;
    float m_destinationX = 0.0f;
    float m_destinationY = 0.0f;
    float m_startAngleX = 0.0f;
    float m_startAngleY = 0.0f;
    float m_diffAngleX = 0.0f;
    float m_diffAngleY = 0.0f;
};

// Rotation x and rotation y.
struct RotationChannel : TweenChannel {
    static Vec2 read(const Node& node);
    static void write(Node& node, const Vec2& angles);
};

class RotateBy : public Tween<RotationChannel, TweenKind::By> {
public:
    static RotateBy* create(float duration, float delta);
    static RotateBy* create(float duration, float deltaX, float deltaY);
    virtual bool initWithDuration(float duration, float deltaX, float deltaY);

    void setDelta(float deltaX, float deltaY) { m_delta = {deltaX, deltaY}; }
    float getDeltaX() const { return m_delta.x; }
    float getDeltaY() const { return m_delta.y; }

    RotateBy* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
};

} // namespace vorlen::engine
