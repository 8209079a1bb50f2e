#pragma once

// Steps the target group through the frames of its first sprite sheet over the duration
// (VLSCCAnimateChildren): with fit frames to duration the frames spread over the duration,
// otherwise a new frame every frame interval, cycling. Without a target group or a sprite sheet
// there is no engine action. Kind animate.
//
// Properties (after those of VLSIntervalGraphicAction): 501 fit frames to duration (boolean,
// default false), 502 frame interval (float seconds, default 0.1).

#include "vorlen/actions/VLSIntervalGraphicAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSAnimateAction : public VLSIntervalGraphicAction {
public:
    static constexpr std::uint32_t kPropertyFitToDuration = 501;
    static constexpr std::uint32_t kPropertyFrameInterval = 502;
    static constexpr float kDefaultFrameInterval = 0.1f;

    explicit VLSAnimateAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    bool initWithProperties(VLSCodeDictionary* properties) override;
    engine::FiniteTimeAction* makeGraphicCCAction(bool universal, float scale) override;
    // The target group's current frame index, and back (updateChildSpriteFrames shows it).
    void saveNodeState() override;
    void restoreNodeState() override;

    bool getFitToDuration() const { return m_fitToDuration; }
    float getFrameInterval() const { return m_frameInterval; }
    std::uint32_t getSavedFrameIndex() const { return m_savedFrameIndex; }

protected:
    bool m_fitToDuration = false;
    float m_frameInterval = kDefaultFrameInterval;
    std::uint32_t m_savedFrameIndex = 0;
};

} // namespace vorlen
