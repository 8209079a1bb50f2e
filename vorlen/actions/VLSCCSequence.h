#pragma once

// A pausable sequence of two actions (longer lists nest from the left). Pausing holds the whole
// sequence where it is, in whichever part it is; pause and resume also reach both parts when they
// are pausable.

#include "engine/actions/Sequence.h"
#include "vorlen/actions/VLSPausablePair.h"

namespace vorlen {

class VLSCCSequence : public VLSPausablePair<VLSCCSequence, engine::Sequence> {
public:
    // createWithTwoActions(a, b), create(list) and create(first, ..., nullptr) come from
    // VLSPausablePair.
    using VLSPausablePair::create;
    using VLSPausablePair::createWithTwoActions;
};

} // namespace vorlen
