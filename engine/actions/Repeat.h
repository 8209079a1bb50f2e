#pragma once

// Runs an action a given number of times. At each boundary the inner action is brought to its
// end (update(1)), stopped and started again on the same node. Time inside the repeat is kept in
// double and boundaries are found from the exact elapsed time, so long repeats do not drift.
// update(t) jumps to the time t x duration, carrying out every run it passes (at most
// kRepeatRunsPerStepMax per call). A zero-length inner action runs all its times at the first
// step.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace vorlen::engine {

class Repeat : public ActionInterval {
public:
    // An autoreleased repeat; null when inner is null.
    static Repeat* create(FiniteTimeAction* inner, unsigned times);
    ~Repeat() override;
    virtual bool initWithAction(FiniteTimeAction* inner, unsigned times);

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    unsigned getTimes() const { return m_times; }
    // Runs completed in the current run of the repeat.
    unsigned getCompletedRuns() const { return m_completed; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;

private:
    void advanceTo(double seconds);

    Ref<FiniteTimeAction> m_inner;
    unsigned m_times = 0;
    unsigned m_completed = 0;
    bool m_innerRunning = false;
    unsigned m_generation = 0;
};

} // namespace vorlen::engine
