/*
 * Starts or stops the dragging of a graphic, as m_stop decides. A start goes to the container
 * symbol together with the target graphic, whereas a stop goes to the page the controller
 * currently shows and does not look at the target.
 */
#include "vorlen/actions/VLSTouchFollowAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPageController.h"

namespace vorlen {

VLSTouchFollowAction::VLSTouchFollowAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSTouchFollowAction::initWithProperties(properties);
}

VLSTouchFollowAction::~VLSTouchFollowAction() = default;

VLS_DEFINE_CLASS_NAME(VLSTouchFollowAction)

bool VLSTouchFollowAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    // Any integer but 0 means stop, −1 as well as 1; a missing code leaves the action a start.
    if (VLSNumber* n = properties->numberFor(kPropertyStop))
        m_stop = n->getInteger() != 0;
    return true;
}

unsigned VLSTouchFollowAction::getActionType() const {
    return kActionTypeGeneral;
}

void VLSTouchFollowAction::actionCall() {
    if (!m_stop) {
        if (VLSSymbol* symbol = getParentSymbol())
            symbol->startTouchFollowing(getTargetGraphic());
        return;
    }
    // The conditional gives null for a missing controller too, so the single test on page covers
    // both cases.
    VLSPageController* controller = VLSPageController::existingPageController();
    if (VLSSymbol* page = controller ? controller->getCurrentPage() : nullptr)
        page->releaseHeldGraphic();
}

} // namespace vorlen
