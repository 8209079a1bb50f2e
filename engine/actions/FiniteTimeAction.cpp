#include "engine/actions/FiniteTimeAction.h"

namespace vorlen::engine {

void FiniteTimeAction::setDuration(float duration) {
    m_duration = duration > 0.0f ? duration : 0.0f;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    return nullptr;
}

} // namespace vorlen::engine
