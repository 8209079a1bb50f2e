#pragma once

// A pausable spawn of two actions (longer lists nest from the left). Pause and resume also reach
// both parts when they are pausable.

#include "engine/actions/Spawn.h"
#include "vorlen/actions/VLSPausablePair.h"

namespace vorlen {

class VLSCCSpawn : public VLSPausablePair<VLSCCSpawn, engine::Spawn> {
public:
    // createWithTwoActions(a, b), create(list) and create(first, ..., nullptr) come from
    // VLSPausablePair.
    using VLSPausablePair::create;
    using VLSPausablePair::createWithTwoActions;
};

} // namespace vorlen
