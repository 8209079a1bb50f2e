#pragma once

// A pausable wait: the engine's delay with a paused flag that freezes its time.

#include "engine/actions/DelayTime.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCDelayTime : public VLSPausable<engine::DelayTime> {
public:
    // An autoreleased wait of that many seconds (negative counts as 0).
    static VLSCCDelayTime* create(float seconds);
};

} // namespace vorlen
