#pragma once

// An instant scale whose value comes from two script expressions at every run: (x ÷ 100, y ÷ 100):
// the results are percentages; 0 for a missing factor.
//
// Properties (after those of VLSInstantScaleAction): 601 x expression id, 602 y expression id
// (indexes).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantScaleAction.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableInstantScaleAction : public VLSScriptedTransform<VLSInstantScaleAction, 2> {
public:
    explicit VLSVariableInstantScaleAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // value := getCurrentTargetScale(), then the instant scale.
    void instantAction() override;

    engine::Vec2 getCurrentTargetScale();
};

} // namespace vorlen
