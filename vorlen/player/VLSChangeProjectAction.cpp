#include "vorlen/player/VLSChangeProjectAction.h"

#include "vorlen/player/VLSPageController.h"

namespace vorlen {

VLSChangeProjectAction::VLSChangeProjectAction(VLSCodeDictionary* properties)
    : VLSPageMoveAction(nullptr) {
    if (properties)
        VLSPageMoveAction::initWithProperties(properties);
}

VLSChangeProjectAction::~VLSChangeProjectAction() = default;

const std::string& VLSChangeProjectAction::className() {
    static const std::string* name = new std::string("VLSChangeProjectAction");
    return *name;
}

const std::string& VLSChangeProjectAction::getClassName() const {
    return className();
}

void VLSChangeProjectAction::go(VLSPageController* controller, const std::string& target) {
    // A project that does not load leaves the running one as it is (the controller answers
    // false and changes nothing).
    controller->gotoProject(target, getDuration(), getPrologueDelay(), getTransitionType());
}

} // namespace vorlen
