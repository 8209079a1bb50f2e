/*
 * Moves both scenes along one edge vector, the incoming by the share still to go and the outgoing
 * by the reverse of the share already covered, so they stay one window apart.
 */
#include "engine/transitions/SlideInTransition.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

SlideInTransition* SlideInTransition::create(float duration, Scene* inScene, SceneEdge from) {
    return makeAutoreleased<SlideInTransition>([&](SlideInTransition& t) {
        t.m_edge = from;
        return t.initWithDuration(duration, inScene);
    });
}

ProgressTransition::SceneLook SlideInTransition::getInLook() const {
    SceneLook look;
    look.offset = offsetBeyondEdge(m_edge, getWindowSize()) * (1.0f - getProgress());
    return look;
}

ProgressTransition::SceneLook SlideInTransition::getOutLook() const {
    SceneLook look;
    // From the left in a window 400 wide, p = 0.25 puts this scene at x = 100 and the incoming one
    // at -300.
    look.offset = -offsetBeyondEdge(m_edge, getWindowSize()) * getProgress();
    return look;
}

} // namespace vorlen::engine
