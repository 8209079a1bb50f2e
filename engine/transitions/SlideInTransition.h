#pragma once

// Sliding in: the incoming scene comes in from a window edge and pushes the outgoing scene out
// through the opposite edge; both move linearly by one window.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class SlideInTransition : public ProgressTransition {
public:
    static SlideInTransition* create(float duration, Scene* inScene, SceneEdge from);
    SceneEdge getEdge() const { return m_edge; }
    SceneLook getInLook() const override;
    SceneLook getOutLook() const override;

private:
    SceneEdge m_edge = SceneEdge::Left;
};

} // namespace vorlen::engine
