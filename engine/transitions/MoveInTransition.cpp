/*
 * Carries the incoming scene from beyond the stored edge to its resting place, shrinking the edge
 * offset as progress rises.
 */
#include "engine/transitions/MoveInTransition.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

MoveInTransition* MoveInTransition::create(float duration, Scene* inScene, SceneEdge from) {
    return makeAutoreleased<MoveInTransition>([&](MoveInTransition& t) {
        t.m_edge = from;
        return t.initWithDuration(duration, inScene);
    });
}

ProgressTransition::SceneLook MoveInTransition::getInLook() const {
    SceneLook look;
    // From the right in a window 400 wide, p = 0.25 gives x = 400 * 0.75 = 300, and p = 1 gives 0.
    look.offset = offsetBeyondEdge(m_edge, getWindowSize()) * (1.0f - getProgress());
    return look;
}

} // namespace vorlen::engine
