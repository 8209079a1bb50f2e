#pragma once

// An action that runs over its duration. step(dt) adds dt to the elapsed time (kept in double so
// that long runs do not drift) and calls update with elapsed / duration, clamped to 0..1; a
// zero-length interval shows progress 1 at its first step. It is done once the elapsed time has
// reached the duration.
//
// The plain interval action does nothing else: subclasses override update (and whichever other
// protocol members they need) and call these versions as building blocks.

#include "engine/actions/FiniteTimeAction.h"

namespace vorlen::engine {

class ActionInterval : public FiniteTimeAction {
public:
    // An autoreleased plain interval action of that duration.
    static ActionInterval* create(float duration);
    virtual bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* reverse() const override;

    // Seconds since the start of the current run.
    double getElapsed() const { return m_elapsed; }

protected:
    double m_elapsed = 0.0;
};

} // namespace vorlen::engine
