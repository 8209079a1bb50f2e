#pragma once

// Steps a graphic group through its sprite-sheet frames: sets the group's current frame index and
// lets the group show it (updateChildSpriteFrames). Two ways to count, for n frames:
//  - fit to duration: frame = ⌊t·n⌋, the last frame (n − 1) from t·n ≥ n on;
//  - by interval: steps = duration ÷ interval + 0.005, frame = ⌊t·steps + start frame⌋ mod n, so
//    the frames cycle for as long as the duration lasts.
// The group is not retained: its owner stops the action before the group goes.

#include "engine/actions/ActionInterval.h"
#include "vorlen/actions/VLSPausable.h"

#include <cstdint>

namespace vorlen {

class VLSGraphicGroup;

class VLSCCAnimateChildren : public VLSPausable<engine::ActionInterval> {
public:
    static constexpr float kDefaultFrameInterval = 0.1f;

    // Fit to duration: the n frames spread over the duration.
    static VLSCCAnimateChildren* actionWithDuration(float duration, std::uint32_t frameCount,
                                                    VLSGraphicGroup* group);
    // Frames by interval: a new frame every `frameInterval` seconds, cycling.
    static VLSCCAnimateChildren* actionWithDuration(float duration, std::uint32_t frameCount,
                                                    VLSGraphicGroup* group, float frameInterval);

    virtual bool initWithDuration(float duration, std::uint32_t frameCount, VLSGraphicGroup* group,
                                  bool fitToDuration, float frameInterval);

    VLSGraphicGroup* getGroup() const { return m_group; }
    float getFrameInterval() const { return m_frameInterval; }
    bool getFitToDuration() const { return m_fitToDuration; }
    std::uint32_t getFrameCount() const { return m_frameCount; }
    std::uint32_t getStartFrame() const { return m_startFrame; }
    // The frame the by-interval count starts from (0 by default).
    void setStartFrame(std::uint32_t frame) { m_startFrame = frame; }

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    // The frame shown at progress t by this action's settings (see frameFor).
    std::uint32_t frameAt(float t) const;
    // The frame at progress t for n frames. Without frames (n = 0) there is nothing to show: the
    // answer is 0 and update leaves the group alone. Progress outside 0..1 (an overshooting ease)
    // counts as the nearer end for fitting and as 0 below 0 for intervals; a non-positive interval
    // keeps the start frame.
    static std::uint32_t frameFor(float t, std::uint32_t frameCount, bool fitToDuration,
                                  float duration, float frameInterval, std::uint32_t startFrame);

private:
    using ActionInterval::initWithDuration;
    VLSGraphicGroup* m_group = nullptr; // not retained
    float m_frameInterval = kDefaultFrameInterval;
    bool m_fitToDuration = false;
    std::uint32_t m_startFrame = 0;
    std::uint32_t m_frameCount = 0;
};

} // namespace vorlen
