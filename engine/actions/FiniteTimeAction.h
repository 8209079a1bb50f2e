#pragma once

// An action with a duration in seconds. The plain finite-time action does nothing and is done
// at once; it is the base of interval and instant actions and of zero-length padding actions.

#include "engine/scene/Action.h"

namespace vorlen::engine {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    // Negative durations are stored as 0.
    virtual void setDuration(float duration);

    FiniteTimeAction* reverse() const override;

protected:
    float m_duration = 0.0f;
};

} // namespace vorlen::engine
