#include "vorlen/player/VLSChangeProjectAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/player/VLSPageController.h"

namespace vorlen {

VLSChangeProjectAction::VLSChangeProjectAction(VLSCodeDictionary* properties)
    : VLSPageMoveAction(nullptr) {
    if (properties)
        VLSPageMoveAction::initWithProperties(properties);
}

VLSChangeProjectAction::~VLSChangeProjectAction() = default;

VLS_DEFINE_CLASS_NAME(VLSChangeProjectAction)

void VLSChangeProjectAction::go(VLSPageController* controller, const std::string& target) {
    // A project that does not load leaves the running one as it is (the controller answers
    // false and changes nothing).
    controller->gotoProject(target, getDuration(), getPrologueDelay(), getTransitionType());
}

} // namespace vorlen
