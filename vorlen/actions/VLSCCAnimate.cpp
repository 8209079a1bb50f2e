#include "vorlen/actions/VLSCCAnimate.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Animation.h"

namespace vorlen {

VLSCCAnimate* VLSCCAnimate::actionWithDuration(float duration, engine::Animation* animation,
                                               bool restore) {
    return engine::makeAutoreleased<VLSCCAnimate>([&](VLSCCAnimate& action) {
        return action.initWith(duration, animation, restore, false, 0.0f);
    });
}

VLSCCAnimate* VLSCCAnimate::actionWithDuration(float duration, engine::Animation* animation,
                                               bool restore, float frameDelay) {
    return engine::makeAutoreleased<VLSCCAnimate>([&](VLSCCAnimate& action) {
        return action.initWith(duration, animation, restore, true, frameDelay);
    });
}

bool VLSCCAnimate::initWith(float duration, engine::Animation* animation, bool restore,
                            bool setDelay, float frameDelay) {
    if (!animation)
        return false;
    // These setters change the caller's animation itself, so other holders of the same object see
    // the new values too.
    animation->setRestoreOriginalFrame(restore);
    if (setDelay)
        animation->setDelayPerUnit(frameDelay);
    if (!initWithAnimation(animation))
        return false;
    // Set after initWithAnimation so that the requested duration is the one that stays.
    setDuration(duration);
    m_frameDelay = animation->getDelayPerUnit();
    return true;
}

} // namespace vorlen
