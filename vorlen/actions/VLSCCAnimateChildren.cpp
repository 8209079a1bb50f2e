#include "vorlen/actions/VLSCCAnimateChildren.h"

#include "engine/base/Autoreleased.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

#include <cmath>
#include <cstdint>

namespace vorlen {

namespace {

// A non-negative float converted to an unsigned integer (toward zero); NaN and negative values
// give 0, values beyond 64 bits the largest one.
std::uint64_t toFrameNumber(float value) {
    // The negated test also catches NaN, for which every ordered comparison is false.
    if (!(value > 0.0f))
        return 0;
    // Converting a float of 2^64 or more to 64 bits is undefined, so it is capped first.
    if (value >= 18446744073709551616.0f)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(value);
}

} // namespace

VLSCCAnimateChildren* VLSCCAnimateChildren::actionWithDuration(float duration,
                                                               std::uint32_t frameCount,
                                                               VLSGraphicGroup* group) {
    return engine::makeAutoreleased<VLSCCAnimateChildren>([&](VLSCCAnimateChildren& action) {
        return action.initWithDuration(duration, frameCount, group, true, kDefaultFrameInterval);
    });
}

VLSCCAnimateChildren* VLSCCAnimateChildren::actionWithDuration(float duration,
                                                               std::uint32_t frameCount,
                                                               VLSGraphicGroup* group,
                                                               float frameInterval) {
    return engine::makeAutoreleased<VLSCCAnimateChildren>([&](VLSCCAnimateChildren& action) {
        return action.initWithDuration(duration, frameCount, group, false, frameInterval);
    });
}

bool VLSCCAnimateChildren::initWithDuration(float duration, std::uint32_t frameCount,
                                            VLSGraphicGroup* group, bool fitToDuration,
                                            float frameInterval) {
    if (!initWithDuration(duration))
        return false;
    m_group = group;
    m_frameCount = frameCount;
    m_fitToDuration = fitToDuration;
    m_frameInterval = frameInterval;
    // Initialising resets the start frame, so setStartFrame has to come after creation.
    m_startFrame = 0;
    return true;
}

void VLSCCAnimateChildren::startWithTarget(engine::Node* target) {
    VLSPausable<engine::ActionInterval>::startWithTarget(target);
}

void VLSCCAnimateChildren::update(float t) {
    if (!m_group || m_frameCount == 0)
        return;
    // The index must be set first, since updateChildSpriteFrames shows the current one.
    m_group->setCurrentFrameIndex(frameAt(t));
    m_group->updateChildSpriteFrames();
}

std::uint32_t VLSCCAnimateChildren::frameAt(float t) const {
    return frameFor(t, m_frameCount, m_fitToDuration, getDuration(), m_frameInterval, m_startFrame);
}

std::uint32_t VLSCCAnimateChildren::frameFor(float t, std::uint32_t frameCount, bool fitToDuration,
                                             float duration, float frameInterval,
                                             std::uint32_t startFrame) {
    if (frameCount == 0)
        return 0;
    if (fitToDuration) {
        const std::uint64_t frame = toFrameNumber(t * static_cast<float>(frameCount));
        // With 4 frames, t = 0.5 gives frame 2, while t = 1 gives 4 and is held at 3.
        return frame >= frameCount ? frameCount - 1 : static_cast<std::uint32_t>(frame);
    }
    float steps = 0.0f;
    if (frameInterval > 0.0f) {
        // A duration of 1 and an interval of 0.1 give about 10.005 steps, so with 4 frames and
        // start frame 0 the run ends on 10 mod 4 = 2.
        steps = static_cast<float>(static_cast<double>(duration / frameInterval) + 0.005);
        // An infinite step count times t = 0 would be NaN, so an overflowing quotient counts as no
        // stepping.
        if (!std::isfinite(steps))
            steps = 0.0f;
    }
    const std::uint64_t frame = toFrameNumber(t * steps + static_cast<float>(startFrame));
    return static_cast<std::uint32_t>(frame % frameCount);
}

} // namespace vorlen
