/*
 * Creates the radial wipe; the sweep itself is worked out from the current progress by the class's
 * inline getters.
 */
#include "engine/transitions/RadialWipeTransition.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

RadialWipeTransition* RadialWipeTransition::create(float duration, Scene* inScene) {
    return makeAutoreleased<RadialWipeTransition>(
        [&](RadialWipeTransition& t) { return t.initWithDuration(duration, inScene); });
}

} // namespace vorlen::engine
