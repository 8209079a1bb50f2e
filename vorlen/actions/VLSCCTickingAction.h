#pragma once

// An interval action that hands the frame time to a tick handler. Each update passes the seconds
// of running time since the previous tick: updateTick((t − last progress) × duration, this). The
// start ticks 0 seconds; the stop tells the handler endTick(this). Repeated for ever (a symbol's
// ticker), it restarts after each period, which calls endTick and then a tick of 0 seconds.
// The handler is not retained: its owner stops the action before it goes.

#include "engine/actions/ActionInterval.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSTickHandler;

class VLSCCTickingAction : public VLSPausable<engine::ActionInterval> {
public:
    // An autoreleased ticking action; none without a handler.
    static VLSCCTickingAction* actionWithHandler(VLSTickHandler* handler, float duration);
    virtual bool initWithHandler(VLSTickHandler* handler, float duration);

    VLSTickHandler* getHandler() const { return m_handler; }
    float getLastProgress() const { return m_lastProgress; }

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    using ActionInterval::initWithDuration;
    VLSTickHandler* m_handler = nullptr; // not retained
    float m_lastProgress = 0.0f;
};

} // namespace vorlen
