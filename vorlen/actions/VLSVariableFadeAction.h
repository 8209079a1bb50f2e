#pragma once

// A fade whose opacity comes from a script expression at every start: result × 255 ÷ 100 (a
// percentage; 0 without the expression) becomes the fade's new target opacity in place, then the
// action starts. Decision: results outside 0..100 % are held to 0..255 (a negative or non-number
// result gives 0) rather than kept to their low 8 bits, which would turn 101 % into an almost
// invisible graphic. The way back (goes back) keeps the file's value.
//
// Properties (after those of VLSFadeAction): 601 opacity expression id (index).

#include "vorlen/actions/VLSFadeAction.h"
#include "vorlen/actions/VLSScriptedTransform.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVariableFadeAction : public VLSScriptedTransform<VLSFadeAction, 1> {
public:
    explicit VLSVariableFadeAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    // The graphic engine action's target opacity := getCurrentTargetFade(); then the action
    // starts.
    void startFunc() override;

    std::uint32_t getCurrentTargetFade();
};

} // namespace vorlen
