#pragma once

// An instant fade whose opacity comes from a script expression at every run: the result is a
// percentage, opacity := result × 255 ÷ 100 converted to an unsigned integer (0 without the
// expression). Decision: results outside 0..100 % are held to 0..255 (a negative or non-number
// result gives 0) instead of handing the graphic an opacity it cannot show.
//
// Properties (after those of VLSInstantFadeAction): 601 opacity expression id (index).

#include "vorlen/actions/VLSInstantFadeAction.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableInstantFadeAction : public VLSScriptedTransform<VLSInstantFadeAction, 1> {
public:
    explicit VLSVariableInstantFadeAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // value := getCurrentTargetFade(), then the instant fade.
    void instantAction() override;

    std::uint32_t getCurrentTargetFade();
};

} // namespace vorlen
