/*
 * Ignores the time step, counts as done even before the first step, and has a null reverse unless
 * a subclass overrides it.
 */
#include "engine/actions/ActionInstant.h"

namespace vorlen::engine {

void ActionInstant::step(float) {
    update(1.0f);
}

bool ActionInstant::isDone() const {
    return true;
}

ActionInstant* ActionInstant::reverse() const {
    return nullptr;
}

} // namespace vorlen::engine
