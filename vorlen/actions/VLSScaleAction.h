#pragma once

// Scales the target node over the duration: relative, by the factors of its scale at the start
// (VLSCCScaleBy); absolute, to the factors (VLSCCScaleTo). Kind scale.
//
// Properties (after those of VLSIntervalGraphicAction): 501 scale x and y (point string).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSIntervalGraphicAction.h"
#include "vorlen/actions/VLSTransformValue.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSScaleAction : public VLSTransformValue<VLSIntervalGraphicAction, engine::Vec2> {
public:
    explicit VLSScaleAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    engine::FiniteTimeAction* makeGraphicCCAction(bool universal, float scale) override;
    void saveNodeState() override;
    void restoreNodeState() override;

    const engine::Vec2& getSavedValue() const { return m_savedValue; }

protected:
    engine::Vec2 m_savedValue;
};

} // namespace vorlen
