#pragma once

// Sets the target graphic's running opacity at once and lets the graphic pass it down
// (updateAccOpacity). There is no relative form. Without a target it does nothing. Kind fade;
// no zero-length action, only the call.
//
// Properties (after those of VLSGraphicAction): 501 opacity (unsigned 0..255, default 255).

#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/actions/VLSTransformValue.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSInstantFadeAction : public VLSTransformValue<VLSInstantGraphicAction, std::uint32_t> {
public:
    explicit VLSInstantFadeAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    void instantAction() override;
};

} // namespace vorlen
