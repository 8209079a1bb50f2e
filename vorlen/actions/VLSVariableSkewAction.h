#pragma once

// A skew whose value comes from two script expressions at every start: (x, y) in degrees, 1 for a
// missing angle. The value becomes the skew's new angles, in place, then the action starts. The way
// back (goes back) keeps the file's values.
//
// Properties (after those of VLSSkewAction): 601 x expression id, 602 y expression id (indexes).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/actions/VLSSkewAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableSkewAction : public VLSScriptedTransform<VLSSkewAction, 2> {
public:
    explicit VLSVariableSkewAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // Sets the value of getCurrentTargetSkew() in the graphic engine action; then the action
    // starts.
    void startFunc() override;

    engine::Vec2 getCurrentTargetSkew();
};

} // namespace vorlen
