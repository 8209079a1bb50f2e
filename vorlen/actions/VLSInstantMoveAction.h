#pragma once

// Sets the target node's position at once: absolute, position := value × scale; relative,
// position := current position + value × scale. The scale is the one the build remembered (the
// reciprocal of the content scale factor). Kind move; its zero-length action is a move by (0, 0).
//
// Properties (after those of VLSGraphicAction): 501 position or delta (point string).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/actions/VLSTransformValue.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSInstantMoveAction : public VLSTransformValue<VLSInstantGraphicAction, engine::Vec2> {
public:
    explicit VLSInstantMoveAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    void instantAction() override;

protected:
    engine::FiniteTimeAction* makeZeroLengthCCAction() override;
};

} // namespace vorlen
