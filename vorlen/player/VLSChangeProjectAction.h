#pragma once

// A page move whose target is a project id: the page controller loads that project from its
// recorded path and shows its start page. It reads the same properties as a page move.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/player/VLSPageMoveAction.h"

namespace vorlen {

class VLSChangeProjectAction : public VLSPageMoveAction {
public:
    explicit VLSChangeProjectAction(VLSCodeDictionary* properties = nullptr);
    ~VLSChangeProjectAction() override;

    VLS_DECLARE_CLASS_NAME()

protected:
    // The controller's gotoProject.
    void go(VLSPageController* controller, const std::string& target) override;
};

} // namespace vorlen
