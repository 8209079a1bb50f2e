#pragma once

// A frame animation: the frames in order (retained), the seconds each frame shows (delay per
// unit), how many times the frames play (loops) and whether the node returns to the frame it
// showed before when the animation ends.

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

#include <vector>

namespace vorlen::engine {

class SpriteFrame;

class Animation : public Object {
public:
    // An autoreleased animation; null frames are skipped.
    static Animation* create(const std::vector<Object*>& frames, float delayPerUnit);
    // The same from sprite frames, played `loops` times.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops = 1);
    ~Animation() override;
    virtual bool initWithFrames(const std::vector<Object*>& frames, float delayPerUnit);

    const std::vector<Ref<Object>>& getFrames() const { return m_frames; }
    // Negative delays are stored as 0.
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay > 0.0f ? delay : 0.0f; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    // Times the frames play one after the other; 0 is stored as 1.
    void setLoops(unsigned loops) { m_loops = loops > 0 ? loops : 1; }
    unsigned getLoops() const { return m_loops; }
    // Frames × delay per unit × loops.
    float getDuration() const;
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

private:
    std::vector<Ref<Object>> m_frames;
    float m_delayPerUnit = 0.0f;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

} // namespace vorlen::engine
