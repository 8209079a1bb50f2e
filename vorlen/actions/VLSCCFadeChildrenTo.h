#pragma once

// Fades a graphic group's running opacity to a target and passes it down to the group's children.
// The action runs on the group's own node, whatever node it is run on. The group is not retained:
// its owner stops the action before the group goes.

#include "engine/actions/ActionInterval.h"
#include "vorlen/actions/VLSPausable.h"

#include <cstdint>

namespace vorlen {

class VLSGraphicGroup;

class VLSCCFadeChildrenTo : public VLSPausable<engine::ActionInterval> {
public:
    // An autoreleased fade of the group's opacity to `opacity`.
    static VLSCCFadeChildrenTo* create(float duration, std::uint8_t opacity,
                                       VLSGraphicGroup* group);
    virtual bool initWithDuration(float duration, std::uint8_t opacity, VLSGraphicGroup* group);

    VLSGraphicGroup* getGroup() const { return m_group; }
    std::uint8_t getTargetOpacity() const { return m_targetOpacity; }
    std::uint8_t getStartOpacity() const { return m_startOpacity; }

    // Starts on the group's node (the given node when the group has none); start opacity := the
    // group's running opacity.
    void startWithTarget(engine::Node* target) override;
    // running opacity := start + (target − start) × t, then the group's updateAccOpacity().
    void update(float t) override;

    // New target opacity, from the next start (and at once for the rest of a run).
    virtual void setTargetOpacity(std::uint8_t opacity);

    // The opacity shown at progress t between start and target: truncated toward zero; values an
    // overshooting ease takes outside 0..255 are held at the nearer end.
    static std::uint8_t opacityAt(std::uint8_t start, std::uint8_t target, float t);

private:
    using ActionInterval::initWithDuration;
    VLSGraphicGroup* m_group = nullptr; // not retained
    std::uint8_t m_targetOpacity = 255;
    std::uint8_t m_startOpacity = 255;
};

} // namespace vorlen
