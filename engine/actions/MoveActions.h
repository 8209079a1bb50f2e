#pragma once

// Straight moves of a node's position (through the node's setPosition).
//   MoveBy: position = p0 + delta·t, with p0 the position at the start of the run.
//   MoveTo: position = p0 + (end − p0)·t, exactly `end` at t = 1.
// Start values are read in startWithTarget, so each run starts from wherever the node is.

#include "engine/actions/Tween.h"
#include "engine/base/Geometry.h"

namespace vorlen::engine {

// The node's position.
struct PositionChannel : TweenChannel {
    static Vec2 read(const Node& node);
    static void write(Node& node, const Vec2& position);
};

class MoveBy : public Tween<PositionChannel, TweenKind::By> {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    virtual bool initWithDuration(float duration, const Vec2& delta);

    // Replaces the delta; takes effect at the next start (and at once for the rest of a run).
    void setDelta(const Vec2& delta) { m_delta = delta; }
    const Vec2& getDelta() const { return m_delta; }
    const Vec2& getStartPosition() const { return m_start; }

    // A move by −delta over the same duration.
    MoveBy* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
};

class MoveTo : public Tween<PositionChannel, TweenKind::To> {
public:
    static MoveTo* create(float duration, const Vec2& position);
    virtual bool initWithDuration(float duration, const Vec2& position);

    // Replaces the end position; the next run goes there from wherever the node is.
    void setEndPosition(const Vec2& position) { m_end = position; }
    const Vec2& getEndPosition() const { return m_end; }
    const Vec2& getStartPosition() const { return m_start; }

    // The reverse is made before any run knows where the move starts, so it is a move by (0, 0)
    // over the same duration: it leaves the node where it is.
    MoveBy* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
};

} // namespace vorlen::engine
