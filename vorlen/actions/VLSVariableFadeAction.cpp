/*
 * Fades to an opacity worked out by script at each start, written into the built engine action
 * before the base start is called.
 */
#include "vorlen/actions/VLSVariableFadeAction.h"

#include "vorlen/actions/VLSCCFadeChildrenTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableFadeAction::VLSVariableFadeAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableFadeAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableFadeAction)

void VLSVariableFadeAction::startFunc() {
    // If the engine action is of another type, the expression is not evaluated and the base start
    // still runs. A result of 40 gives opacity 102.
    if (auto* fade = dynamic_cast<VLSCCFadeChildrenTo*>(buildGraphicCCAction()))
        fade->setTargetOpacity(static_cast<std::uint8_t>(getCurrentTargetFade()));
    VLSFadeAction::startFunc();
}

std::uint32_t VLSVariableFadeAction::getCurrentTargetFade() {
    return opacityOfPercentage(evaluate(0, 0.0f));
}

} // namespace vorlen
