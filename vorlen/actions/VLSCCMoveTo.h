#pragma once

// A pausable move of a node to a position.

#include "engine/actions/MoveActions.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCMoveTo : public VLSPausable<engine::MoveTo> {
public:
    // An autoreleased move to that position.
    static VLSCCMoveTo* create(float duration, const engine::Vec2& position);

    // New end position; the next run goes there from wherever the node is.
    virtual void setTargetPosition(const engine::Vec2& position);
};

} // namespace vorlen
