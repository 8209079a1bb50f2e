/*
 * Maps the progress of an interval to a frame index and hands that frame to the target's
 * FrameDisplay. A start looks up the display and notes the frame to restore, update changes the
 * frame only when the index changes, and stop puts the noted frame back and drops the display.
 */
#include "engine/actions/Animate.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Animation.h"
#include "engine/scene/FrameDisplay.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace vorlen::engine {

Animate* Animate::create(Animation* animation) {
    return makeAutoreleased<Animate>([&](Animate& a) { return a.initWithAnimation(animation); });
}

Animate::~Animate() = default;

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation)
        return false;
    if (!ActionInterval::initWithDuration(animation->getDuration()))
        return false;
    m_animation.reset(animation);
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No real index equals -1, so the first update of a run sets its frame even when that is frame
    // 0.
    m_currentFrame = -1;
    m_display = dynamic_cast<FrameDisplay*>(target);
    Object* original = nullptr;
    if (m_display && m_animation && m_animation->getRestoreOriginalFrame())
        original = m_display->getDisplayedFrame();
    m_originalFrame.reset(original);
}

void Animate::update(float t) {
    if (!m_display || !m_animation)
        return;
    const auto& frames = m_animation->getFrames();
    const int n = static_cast<int>(frames.size());
    if (n == 0)
        return;
    const unsigned loops = m_animation->getLoops();
    int index = 0;
    // The end needs its own case: at t = 1 the modulo below would wrap round to frame 0.
    if (t >= 1.0f) {
        index = n - 1;
    } else if (t > 0.0f) {
        // With 4 frames, 2 loops and t = 0.6, 4.8 floors to 4, and 4 mod 4 gives frame 0, the
        // start of the second loop.
        const double step = std::floor(static_cast<double>(t) * n * loops);
        index = static_cast<int>(std::fmod(step, static_cast<double>(n)));
    }
    if (index == m_currentFrame)
        return;
    m_currentFrame = index;
    m_display->setDisplayedFrame(frames[static_cast<std::size_t>(index)]);
}

void Animate::stop() {
    // Must come before the two pointers are cleared, as it needs both.
    if (m_display && m_originalFrame && m_animation && m_animation->getRestoreOriginalFrame())
        m_display->setDisplayedFrame(m_originalFrame);
    m_display = nullptr;
    m_originalFrame = nullptr;
    ActionInterval::stop();
}

} // namespace vorlen::engine
