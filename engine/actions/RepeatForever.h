#pragma once

// Runs an action again and again; never done. At each boundary the inner action is brought to
// its end (update(1)), stopped and started again. The time of the current run is kept in double
// and what passes a boundary carries over into the next run, so the runs do not drift. A
// zero-length inner action runs once per step. update(t) shows progress t of the current run.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

#include <cstdint>

namespace vorlen::engine {

class RepeatForever : public ActionInterval {
public:
    // An autoreleased endless repeat; null when inner is null.
    static RepeatForever* create(FiniteTimeAction* inner);
    ~RepeatForever() override;
    virtual bool initWithAction(FiniteTimeAction* inner);

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    // Runs completed since the start (boundaries passed).
    std::uint64_t getCompletedRuns() const { return m_completed; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;

private:
    void restartInner();

    Ref<FiniteTimeAction> m_inner;
    double m_runElapsed = 0.0;
    std::uint64_t m_completed = 0;
    bool m_innerRunning = false;
    unsigned m_generation = 0;
};

} // namespace vorlen::engine
