/*
 * Reads a command number from the properties and, when called, turns it into one call on the
 * shared page controller.
 */
#include "vorlen/player/VLSBookControlAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/player/VLSPageController.h"

namespace vorlen {

VLSBookControlAction::VLSBookControlAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    // The base was given null because its constructor cannot reach this class's override; the
    // properties are read here, once m_command has its default.
    if (properties)
        VLSBookControlAction::initWithProperties(properties);
}

VLSBookControlAction::~VLSBookControlAction() = default;

VLS_DEFINE_CLASS_NAME(VLSBookControlAction)

bool VLSBookControlAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    // Without a number under 501 the command keeps its value, so a new action exits.
    if (auto* n = properties->numberFor(kPropertyCommand))
        m_command = n->getInteger();
    return true;
}

unsigned VLSBookControlAction::getActionType() const {
    return kActionTypePlain;
}

void VLSBookControlAction::actionCall() {
    switch (m_command) {
    case kCommandExit:
        // This only tells the page observers; stopping the player is left to them.
        VLSPageController::sharedPageController()->exitBook();
        break;
    case kCommandPause:
        // Without a current page, pausing and resuming do nothing.
        VLSPageController::sharedPageController()->pauseBook();
        break;
    case kCommandResume:
        VLSPageController::sharedPageController()->resumeBook();
        break;
    default:
        break;
    }
}

} // namespace vorlen
