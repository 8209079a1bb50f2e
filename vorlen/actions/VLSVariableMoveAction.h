#pragma once

// A move whose value comes from two script expressions at every start: (x, y), 0 for a missing
// coordinate. The value becomes the move's new end position (or delta), in place, then the action
// starts. The way back (goes back) keeps the file's values.
//
// Properties (after those of VLSMoveAction): 601 x expression id, 602 y expression id (indexes).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSMoveAction.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableMoveAction : public VLSScriptedTransform<VLSMoveAction, 2> {
public:
    explicit VLSVariableMoveAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // Sets the value of getCurrentTargetMove() in the graphic engine action; then the action
    // starts.
    void startFunc() override;

    engine::Vec2 getCurrentTargetMove();
};

} // namespace vorlen
