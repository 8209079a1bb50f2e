#pragma once

// Moving in: the incoming scene comes in over the outgoing one from a window edge, linearly,
// starting a whole window beyond that edge; the outgoing scene stays where it is.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class MoveInTransition : public ProgressTransition {
public:
    static MoveInTransition* create(float duration, Scene* inScene, SceneEdge from);
    SceneEdge getEdge() const { return m_edge; }
    SceneLook getInLook() const override;

private:
    SceneEdge m_edge = SceneEdge::Left;
};

} // namespace vorlen::engine
