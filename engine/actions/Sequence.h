#pragma once

// Two actions one after the other; longer lists nest as pairs from the left: ((a, b), c) ...
//
// Progress t is split at duration(a) / duration: below the split, a runs with t / split; once t
// reaches the split, a is brought to its end (update(1)) and stopped, then b starts and runs with
// (t - split) / (1 - split). A zero-length part runs exactly once per run of the sequence. So
// update(1) on a running sequence runs every remaining part to its end, calls included.
//
// Decision: a sequence only moves forward through its parts. Progress that falls back below the
// split after b has started (an overshooting ease) keeps driving b, with a local progress below
// 0, instead of starting a again; so no part, and no call, runs twice in one run.

#include "engine/actions/PairAction.h"

namespace vorlen::engine {

class Sequence : public PairAction<Sequence> {
public:
    // createWithTwoActions(a, b) and create(list), joined from the left, come from PairAction.
    virtual bool initWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // reverse(b) then reverse(a); null when either part has no reverse.
    Sequence* reverse() const override;

private:
    double m_split = 1.0;
    // -1 nothing started yet in this run, 0 the first part runs, 1 the second part runs.
    int m_part = -1;
    bool m_partRunning = false;
    unsigned m_generation = 0;
};

} // namespace vorlen::engine
