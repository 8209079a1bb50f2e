/*
 * Reads an operation number from the properties and, when called, turns it into one call on the
 * target video layer.
 */
#include "vorlen/actions/VLSVideoAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSVideoLayer.h"

namespace vorlen {

// The base gets null so that the properties are read once, through initWithProperties() below,
// which runs the base's part itself.
VLSVideoAction::VLSVideoAction(VLSCodeDictionary* properties) : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSVideoAction::initWithProperties(properties);
}

VLSVideoAction::~VLSVideoAction() = default;

VLS_DEFINE_CLASS_NAME(VLSVideoAction)

bool VLSVideoAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    // Without the property the operation keeps its current value, kPlay on a new object.
    if (VLSNumber* n = properties->numberFor(kPropertyOperation))
        m_operation = n->getInteger();
    return true;
}

unsigned VLSVideoAction::getActionType() const {
    return kActionTypeGeneral;
}

void VLSVideoAction::actionCall() {
    auto* layer = dynamic_cast<VLSVideoLayer*>(getTargetGraphic());
    // The cast gives null both for a missing target and for another graphic type.
    if (!layer)
        return;
    switch (m_operation) {
    case kPlay:
        layer->playVideo();
        break;
    case kStop:
        layer->stopVideo();
        break;
    case kPause:
        layer->pauseVideo();
        break;
    case kResume:
        layer->resumeVideo();
        break;
    default:
        break;
    }
}

} // namespace vorlen
