#pragma once

// An instant move whose value comes from two script expressions at every run: (x, y);
// 0 for a missing coordinate.
//
// Properties (after those of VLSInstantMoveAction): 601 x expression id, 602 y expression id
// (indexes).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantMoveAction.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableInstantMoveAction : public VLSScriptedTransform<VLSInstantMoveAction, 2> {
public:
    explicit VLSVariableInstantMoveAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // value := getCurrentTargetMove(), then the instant move.
    void instantAction() override;

    engine::Vec2 getCurrentTargetMove();
};

} // namespace vorlen
