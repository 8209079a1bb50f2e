#pragma once

// Waits for its duration and does nothing else. Its reverse is a wait of the same length.

#include "engine/actions/ActionInterval.h"

namespace vorlen::engine {

class DelayTime : public ActionInterval {
public:
    // An autoreleased wait of that many seconds (negative counts as 0).
    static DelayTime* create(float duration);
    DelayTime* reverse() const override;
};

} // namespace vorlen::engine
