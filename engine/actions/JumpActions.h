#pragma once

// Moves in hops (through the node's setPosition). Over the run the node travels the delta in a
// straight line and, on top of that, makes `jumps` parabolic hops of the given height:
//   f = fraction of the current hop = (t·jumps) mod 1
//   position = p0 + (delta.x·t, delta.y·t + height·4·f·(1 − f))
// A count of 0 (or less) moves without hopping.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace vorlen::engine {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    virtual bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    const Vec2& getDelta() const { return m_delta; }
    float getHeight() const { return m_height; }
    int getJumps() const { return m_jumps; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The same hops by −delta.
    JumpBy* reverse() const override;

    // The offset from the start at progress t.
    static Vec2 offsetAt(const Vec2& delta, float height, int jumps, float t);

protected:
    using ActionInterval::initWithDuration;
    Vec2 m_delta;
    float m_height = 0.0f;
    int m_jumps = 0;
    Vec2 m_startPosition;
};

// Hops to an absolute position: the delta is end − p0, taken at each start. No reverse.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps) override;

    const Vec2& getEndPosition() const { return m_endPosition; }

    void startWithTarget(Node* target) override;
    JumpBy* reverse() const override;

protected:
    Vec2 m_endPosition;
};

} // namespace vorlen::engine
