#pragma once

// Sets the target node's rotation at once: absolute, rotation := angle; relative, rotation :=
// current rotation + angle (degrees). Kind rotation; its zero-length action is a rotate by 0.
//
// Properties (after those of VLSGraphicAction): 501 angle in degrees (float).

#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/actions/VLSTransformValue.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSInstantRotationAction : public VLSTransformValue<VLSInstantGraphicAction, float> {
public:
    explicit VLSInstantRotationAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    void instantAction() override;

protected:
    engine::FiniteTimeAction* makeZeroLengthCCAction() override;
};

} // namespace vorlen
