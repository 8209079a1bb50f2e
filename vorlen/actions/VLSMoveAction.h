#pragma once

// Moves the target node over the duration: relative, by the value (VLSCCMoveBy); absolute, to
// the value (VLSCCMoveTo). Points are node coordinates of the target's parent, multiplied by the
// build's factor. Kind move.
//
// Properties (after those of VLSIntervalGraphicAction): 501 position or delta (point string).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSIntervalGraphicAction.h"
#include "vorlen/actions/VLSTransformValue.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSMoveAction : public VLSTransformValue<VLSIntervalGraphicAction, engine::Vec2> {
public:
    explicit VLSMoveAction(VLSCodeDictionary* properties = nullptr);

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
