#pragma once

// A scale whose value comes from two script expressions at every start: (x ÷ 100, y ÷ 100): the
// results are percentages; 1 for a missing factor. The value becomes the scale's new factors, in
// place, then the action starts. The way back (goes back) keeps the file's values.
//
// Properties (after those of VLSScaleAction): 601 x expression id, 602 y expression id (indexes).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSScaleAction.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableScaleAction : public VLSScriptedTransform<VLSScaleAction, 2> {
public:
    explicit VLSVariableScaleAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // Sets the value of getCurrentTargetScale() in the graphic engine action; then the action
    // starts.
    void startFunc() override;

    engine::Vec2 getCurrentTargetScale();
};

} // namespace vorlen
