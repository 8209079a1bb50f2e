#pragma once

// Two actions at the same time; longer lists nest as pairs from the left. The duration is the
// longer part's. The shorter part is padded with a wait: it runs with t * duration / its
// duration, and once that reaches 1 it is brought to its end (update(1)) and stopped, while the
// longer part goes on. A zero-length part runs at the first update.
// Like a sequence, a spawn never starts a part again within one run.

#include "engine/actions/PairAction.h"

namespace vorlen::engine {

class Spawn : public PairAction<Spawn> {
public:
    // createWithTwoActions(a, b) and create(list), joined from the left, come from PairAction.
    virtual bool initWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // A spawn of both parts' reverses, the shorter one padded at its start so that the reverse
    // mirrors the original in time; null when either part has no reverse.
    Spawn* reverse() const override;

private:
    bool m_running[2] = {false, false};
    unsigned m_generation = 0;
};

} // namespace vorlen::engine
