#pragma once

// A pausable turn of a node to an angle on both rotation x and rotation y. Unlike the engine's
// rotate-to, each start takes the node's angles as they are (not reduced modulo 360°) and turns by
// the plain difference destination − start (not folded into −180°..180°): rotating to 720° from
// 0° makes two full turns, rotating to 10° from 350° turns back by 340°.

#include "engine/actions/RotateActions.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCRotateTo : public VLSPausable<engine::RotateTo> {
public:
    // An autoreleased turn to the angle on both axes.
    static VLSCCRotateTo* create(float duration, float angle);

    void startWithTarget(engine::Node* target) override;

    // New destination for both x and y rotation, from the next start.
    virtual void setTargetRotation(float angle);
};

} // namespace vorlen
