/*
 * Reaches the pause interface of an arbitrary engine action through its run-time type.
 */
#include "vorlen/actions/VLSPausableAction.h"

#include "engine/scene/Action.h"

namespace vorlen {

VLSPausableAction* VLSPausableAction::asPausable(engine::Action* action) {
    // A cross cast between two bases of one object; a null action gives null, so both helpers
    // below accept null.
    return dynamic_cast<VLSPausableAction*>(action);
}

void VLSPausableAction::pauseAction(engine::Action* action) {
    if (VLSPausableAction* pausable = asPausable(action))
        pausable->pause();
}

void VLSPausableAction::resumeAction(engine::Action* action) {
    if (VLSPausableAction* pausable = asPausable(action))
        pausable->resume();
}

} // namespace vorlen
