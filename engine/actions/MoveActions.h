#pragma once

// Straight moves of a node's position (through the node's setPosition).
//   MoveBy: position = p0 + delta·t, with p0 the position at the start of the run.
//   MoveTo: position = p0 + (end − p0)·t, exactly `end` at t = 1.
// Start values are read in startWithTarget, so each run starts from wherever the node is.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace vorlen::engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    virtual bool initWithDuration(float duration, const Vec2& delta);

    // Replaces the delta; takes effect at the next start (and at once for the rest of a run).
    void setDelta(const Vec2& delta) { m_delta = delta; }
    const Vec2& getDelta() const { return m_delta; }
    const Vec2& getStartPosition() const { return m_startPosition; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // A move by −delta over the same duration.
    MoveBy* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
    Vec2 m_delta;
    Vec2 m_startPosition;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    virtual bool initWithDuration(float duration, const Vec2& position);

    // Replaces the end position; the next run goes there from wherever the node is.
    void setEndPosition(const Vec2& position) { m_endPosition = position; }
    const Vec2& getEndPosition() const { return m_endPosition; }
    const Vec2& getStartPosition() const { return m_startPosition; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The reverse is made before any run knows where the move starts, so it is a move by (0, 0)
    // over the same duration: it leaves the node where it is.
    MoveBy* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
    Vec2 m_endPosition;
    Vec2 m_startPosition;
    Vec2 m_delta;
};

} // namespace vorlen::engine
