/*
 * Stores a pen width and colour from the properties and writes both to the target drawing layer
 * when the call runs. The target is looked up at that moment, not at load.
 */
#include "vorlen/actions/VLSPenChangeAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSDrawingLayer.h"

namespace vorlen {

VLSPenChangeAction::VLSPenChangeAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSPenChangeAction::initWithProperties(properties);
}

VLSPenChangeAction::~VLSPenChangeAction() = default;

VLS_DEFINE_CLASS_NAME(VLSPenChangeAction)

bool VLSPenChangeAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    // The two codes are independent: with only 401 set to 4, the pen becomes 4 wide and stays
    // opaque black.
    if (auto* n = properties->numberFor(kPropertyPenWidth))
        m_penWidth = n->getFloat();
    if (auto* s = properties->stringFor(kPropertyPenColor))
        m_penColor = s->getColorValue();
    return true;
}

unsigned VLSPenChangeAction::getActionType() const {
    return kActionTypeGeneral;
}

void VLSPenChangeAction::actionCall() {
    // Casting a null target gives null too, so a missing target and one of another kind are both
    // skipped.
    if (auto* layer = dynamic_cast<VLSDrawingLayer*>(getTargetGraphic())) {
        layer->setPenColor(m_penColor);
        layer->setPenWidth(m_penWidth);
    }
}

} // namespace vorlen
