#pragma once

// A pausable move of a node by a delta.

#include "engine/actions/MoveActions.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCMoveBy : public VLSPausable<engine::MoveBy> {
public:
    // An autoreleased move by that delta.
    static VLSCCMoveBy* create(float duration, const engine::Vec2& delta);

    // New delta, from the next start (and at once for the rest of a run).
    virtual void setTargetPosition(const engine::Vec2& delta);
};

} // namespace vorlen
