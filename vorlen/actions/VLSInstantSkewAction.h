#pragma once

// Sets the target node's skew at once: absolute, skew x := x and skew y := y; relative, the
// values are added to the current skew (degrees). Kind skew; its zero-length action is a skew by
// (0, 0).
//
// Properties (after those of VLSGraphicAction): 501 skew x and y in degrees (point string).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/actions/VLSTransformValue.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSInstantSkewAction : public VLSTransformValue<VLSInstantGraphicAction, engine::Vec2> {
public:
    explicit VLSInstantSkewAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    void instantAction() override;

protected:
    engine::FiniteTimeAction* makeZeroLengthCCAction() override;
};

} // namespace vorlen
