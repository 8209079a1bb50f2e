#pragma once

// An instant rotation whose angle comes from a script expression at every run (0 without the
// expression).
//
// Properties (after those of VLSInstantRotationAction): 601 angle expression id (index).

#include "vorlen/actions/VLSInstantRotationAction.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableInstantRotationAction : public VLSScriptedTransform<VLSInstantRotationAction, 1> {
public:
    explicit VLSVariableInstantRotationAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // value := getCurrentTargetRotation(), then the instant rotation.
    void instantAction() override;

    float getCurrentTargetRotation();
};

} // namespace vorlen
