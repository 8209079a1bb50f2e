#pragma once

// A rotation whose angle comes from a script expression at every start (0 without the
// expression): it becomes the rotation's new destination (or delta) in place, then the action
// starts. The way back (goes back) keeps the file's value.
//
// Properties (after those of VLSRotationAction): 601 angle expression id (index).

#include "vorlen/actions/VLSRotationAction.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableRotationAction : public VLSScriptedTransform<VLSRotationAction, 1> {
public:
    explicit VLSVariableRotationAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // The graphic engine action's angle := getCurrentTargetRotation(); then the action starts.
    void startFunc() override;

    float getCurrentTargetRotation();
};

} // namespace vorlen
