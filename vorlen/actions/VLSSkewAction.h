#pragma once

// Skews the target node over the duration: relative, by the angles (VLSCCSkewBy); absolute, to
// the angles (VLSCCSkewTo). Kind skew.
//
// Properties (after those of VLSIntervalGraphicAction): 501 skew x and y in degrees (point string).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSIntervalGraphicAction.h"
#include "vorlen/actions/VLSTransformValue.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSSkewAction : public VLSTransformValue<VLSIntervalGraphicAction, engine::Vec2> {
public:
    explicit VLSSkewAction(VLSCodeDictionary* properties = nullptr);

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
