#pragma once

// A pausable sprite-frame animation. Nothing in the player creates it; it is kept for projects'
// classes that may.

#include "engine/actions/Animate.h"
#include "vorlen/actions/VLSPausable.h"

#include <cstdint>

namespace vorlen {

class VLSCCAnimate : public VLSPausable<engine::Animate> {
public:
    static constexpr float kDefaultFrameDelay = 0.1f;

    // An autoreleased animation lasting `duration`; the animation's restore flag is set from
    // `restore`. None without an animation.
    static VLSCCAnimate* actionWithDuration(float duration, engine::Animation* animation,
                                            bool restore);
    // The same, with the animation's delay per unit set to `frameDelay` first.
    static VLSCCAnimate* actionWithDuration(float duration, engine::Animation* animation,
                                            bool restore, float frameDelay);

    // The animation's delay per unit at creation.
    float getFrameDelay() const { return m_frameDelay; }

private:
    bool initWith(float duration, engine::Animation* animation, bool restore, bool setDelay,
                  float frameDelay);

    float m_frameDelay = kDefaultFrameDelay;
    // Set to 0 at construction; nothing reads it.
    std::uint32_t m_reserved = 0;
};

} // namespace vorlen
