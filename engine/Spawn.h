#pragma once

// Two actions at the same time; longer lists nest as pairs from the left. The duration is the
// longer part's. The shorter part is padded with a wait: it runs with t * duration / its
// duration, and once that reaches 1 it is brought to its end (update(1)) and stopped, while the
// longer part goes on. A zero-length part runs at the first update.
// Like a sequence, a spawn never starts a part again within one run.

#include "engine/ActionInterval.h"

#include <vector>

namespace vorlen::engine {

class Spawn : public ActionInterval {
public:
    // An autoreleased spawn of a and b; null when either is null.
    static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
    // The actions joined from the left; a single action is joined with a zero-length one; null
    // for an empty list or a list holding a null action.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    virtual bool initWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);

    FiniteTimeAction* getActionOne() const { return m_actions[0]; }
    FiniteTimeAction* getActionTwo() const { return m_actions[1]; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // A spawn of both parts' reverses, the shorter one padded at its start so that the reverse
    // mirrors the original in time; null when either part has no reverse.
    Spawn* reverse() const override;

private:
    FiniteTimeAction* m_actions[2] = {nullptr, nullptr};
    bool m_running[2] = {false, false};
    unsigned m_generation = 0;
};

} // namespace vorlen::engine
