#pragma once

// Jumping and zooming, in three phases of the duration:
//   first quarter   the outgoing scene shrinks from 1 to kSmallScale;
//   middle half     the outgoing scene hops out to the left by one window width while the
//                   incoming scene, small, hops in from the right (kJumps hops, each rising
//                   kJumpHeightShare of the window height), as the jump action moves a node;
//   last quarter    the incoming scene grows from kSmallScale to 1.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class JumpZoomTransition : public ProgressTransition {
public:
    static constexpr float kSmallScale = 0.5f;
    static constexpr int kJumps = 2;
    static constexpr float kJumpHeightShare = 0.25f;

    static JumpZoomTransition* create(float duration, Scene* inScene);
    SceneLook getInLook() const override;
    SceneLook getOutLook() const override;

private:
    // Progress of the hopping phase, 0..1.
    float hopProgress() const;
};

} // namespace vorlen::engine
