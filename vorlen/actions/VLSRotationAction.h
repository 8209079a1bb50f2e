#pragma once

// Turns the target node over the duration: relative, by the angle (VLSCCRotateBy); absolute, to
// the angle by the plain difference from the node's angle at the start (VLSCCRotateTo). Kind
// rotation.
//
// Properties (after those of VLSIntervalGraphicAction): 501 angle in degrees (float).

#include "vorlen/actions/VLSIntervalGraphicAction.h"
#include "vorlen/actions/VLSTransformValue.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSRotationAction : public VLSTransformValue<VLSIntervalGraphicAction, float> {
public:
    explicit VLSRotationAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    engine::FiniteTimeAction* makeGraphicCCAction(bool universal, float scale) override;
    void saveNodeState() override;
    void restoreNodeState() override;

    float getSavedValue() const { return m_savedValue; }

protected:
    float m_savedValue = 0.0f;
};

} // namespace vorlen
