/*
 * Holds an ordered list of retained frames and one delay per frame, from which the total running
 * time is computed.
 */
#include "engine/Animation.h"

#include "engine/Autoreleased.h"

namespace vorlen::engine {

Animation* Animation::create(const std::vector<Object*>& frames, float delayPerUnit) {
    return makeAutoreleased<Animation>(
        [&](Animation& a) { return a.initWithFrames(frames, delayPerUnit); });
}

Animation::~Animation() {
    for (Object* frame : m_frames)
        frame->release();
}

bool Animation::initWithFrames(const std::vector<Object*>& frames, float delayPerUnit) {
    for (Object* frame : m_frames)
        frame->release();
    m_frames.clear();
    for (Object* frame : frames) {
        // Null entries are dropped and add no time: three frames with one null at 0.5 per unit
        // give a duration of 1.0.
        if (!frame)
            continue;
        frame->retain();
        m_frames.push_back(frame);
    }
    setDelayPerUnit(delayPerUnit);
    return true;
}

float Animation::getDuration() const {
    return static_cast<float>(m_frames.size()) * m_delayPerUnit;
}

} // namespace vorlen::engine
