/*
 * Reads two flags from the properties; on each run they choose between testing the target group's
 * expression and a plain show or hide.
 */
#include "vorlen/actions/VLSVisibilityAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

namespace vorlen {

VLSVisibilityAction::VLSVisibilityAction(VLSCodeDictionary* properties)
    : VLSInstantGraphicAction(nullptr) {
    if (properties)
        VLSVisibilityAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVisibilityAction)

unsigned VLSVisibilityAction::getActionType() const {
    return kActionTypeVisibility;
}

bool VLSVisibilityAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantGraphicAction::initWithProperties(properties);
    // The current member is handed over as the default, so it is the member's initial value that
    // makes a new action show its target.
    m_visible = readBoolean(properties, kPropertyVisible, m_visible);
    m_usesVisibilityExpression =
        readBoolean(properties, kPropertyUsesVisibilityExpression, m_usesVisibilityExpression);
    return true;
}

void VLSVisibilityAction::instantAction() {
    VLSGraphic* target = getTargetGraphic();
    if (!target)
        return;
    if (m_usesVisibilityExpression) {
        // Only groups carry a visibility expression; a plain graphic has nothing to test.
        if (auto* group = dynamic_cast<VLSGraphicGroup*>(target))
            group->testVisibilityExpression();
        // Returns even when the target is not a group: with the expression flag on, m_visible is
        // never applied.
        return;
    }
    if (m_visible)
        target->show();
    else
        target->hide();
}

} // namespace vorlen
