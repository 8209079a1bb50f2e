#pragma once

// Sets the target node's scale at once: absolute, scale x := x and scale y := y; relative, the
// values are added to the current scale (not multiplied): 0.5 on a node at 1 gives 1.5. Kind
// scale; its zero-length action is a scale by (1, 1).
//
// Properties (after those of VLSGraphicAction): 501 scale x and y (point string).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/actions/VLSTransformValue.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSInstantScaleAction : public VLSTransformValue<VLSInstantGraphicAction, engine::Vec2> {
public:
    explicit VLSInstantScaleAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    void instantAction() override;

protected:
    engine::FiniteTimeAction* makeZeroLengthCCAction() override;
};

} // namespace vorlen
