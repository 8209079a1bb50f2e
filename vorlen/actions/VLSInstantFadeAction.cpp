#include "vorlen/actions/VLSInstantFadeAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphic.h"

namespace vorlen {

VLSInstantFadeAction::VLSInstantFadeAction(VLSCodeDictionary* properties)
    : VLSInstantGraphicAction(nullptr) {
    if (properties)
        VLSInstantFadeAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSInstantFadeAction)

unsigned VLSInstantFadeAction::getActionType() const {
    return kActionTypeFade;
}

bool VLSInstantFadeAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantGraphicAction::initWithProperties(properties);
    m_value = readUnsigned(properties, kPropertyValue, m_value);
    return true;
}

void VLSInstantFadeAction::instantAction() {
    VLSGraphic* target = getTargetGraphic();
    if (!target)
        return;
    target->setRunningOpacity(m_value);
    target->updateAccOpacity();
}

} // namespace vorlen
