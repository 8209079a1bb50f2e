#pragma once

// An instant skew whose value comes from two script expressions at every run: (x, y) in degrees;
// 0 for a missing angle.
//
// Properties (after those of VLSInstantSkewAction): 601 x expression id, 602 y expression id
// (indexes).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantSkewAction.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableInstantSkewAction : public VLSScriptedTransform<VLSInstantSkewAction, 2> {
public:
    explicit VLSVariableInstantSkewAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // value := getCurrentTargetSkew(), then the instant skew.
    void instantAction() override;

    engine::Vec2 getCurrentTargetSkew();
};

} // namespace vorlen
