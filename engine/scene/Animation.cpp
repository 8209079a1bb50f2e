/*
 * Builds a frame animation from a list of objects, keeping the non-null ones in order, and derives
 * its playing time from frame count, delay and loops.
 */
#include "engine/scene/Animation.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/SpriteFrame.h"

namespace vorlen::engine {

Animation* Animation::create(const std::vector<Object*>& frames, float delayPerUnit) {
    return makeAutoreleased<Animation>(
        [&](Animation& a) { return a.initWithFrames(frames, delayPerUnit); });
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    // The list is rebuilt because a vector of SpriteFrame pointers does not convert to a vector of
    // Object pointers.
    Animation* animation = create(std::vector<Object*>(frames.begin(), frames.end()), delayPerUnit);
    if (animation)
        animation->setLoops(loops);
    return animation;
}

Animation::~Animation() = default;

bool Animation::initWithFrames(const std::vector<Object*>& frames, float delayPerUnit) {
    m_frames.clear();
    for (Object* frame : frames) {
        if (frame)
            m_frames.emplace_back(frame);
    }
    setDelayPerUnit(delayPerUnit);
    return true;
}

float Animation::getDuration() const {
    // Four frames at 0.25 seconds with 2 loops last 2 seconds; no frames give 0.
    return static_cast<float>(m_frames.size()) * m_delayPerUnit * static_cast<float>(m_loops);
}

} // namespace vorlen::engine
