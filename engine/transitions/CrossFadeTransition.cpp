/*
 * Blends the incoming scene in by giving it an opacity equal to the current progress, while the
 * outgoing scene keeps the base class's default look.
 */
#include "engine/transitions/CrossFadeTransition.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

CrossFadeTransition* CrossFadeTransition::create(float duration, Scene* inScene) {
    return makeAutoreleased<CrossFadeTransition>(
        [&](CrossFadeTransition& t) { return t.initWithDuration(duration, inScene); });
}

ProgressTransition::SceneLook CrossFadeTransition::getInLook() const {
    SceneLook look;
    look.opacity = getProgress();
    return look;
}

} // namespace vorlen::engine
