#pragma once

// An action of duration 0 that does its work in update; step runs update(1) and the action is
// done at once.

#include "engine/actions/FiniteTimeAction.h"

namespace vorlen::engine {

class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override;
    ActionInstant* reverse() const override;
};

} // namespace vorlen::engine
