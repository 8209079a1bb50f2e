#pragma once

// A bezier move whose value comes from two script expressions at every start: (x, y), 0 for a
// missing coordinate. The value becomes the end point of the path's last segment (its control
// points stay as the file gives them), in place, then the action starts. The way back (goes back)
// keeps the file's values.
//
// Properties (after those of VLSBezierMoveAction): 601 x expression id, 602 y expression id
// (indexes).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSBezierMoveAction.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableBezierMoveAction : public VLSScriptedTransform<VLSBezierMoveAction, 2> {
public:
    explicit VLSVariableBezierMoveAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // Sets the value of getCurrentTargetPosition() in the graphic engine action; then the action
    // starts.
    void startFunc() override;

    engine::Vec2 getCurrentTargetPosition();
};

} // namespace vorlen
