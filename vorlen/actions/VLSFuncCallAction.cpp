/*
 * Runs a script function body when the action is called. The properties give an identifier and a
 * flag that says where to look it up; getBodyNode resolves the two to a body, and actionCall runs
 * that body in a frame of its own.
 */
#include "vorlen/actions/VLSFuncCallAction.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSFuncBodyNode.h"
#include "vorlen/scripts/VLSFuncValue.h"

namespace vorlen {

VLSFuncCallAction::VLSFuncCallAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSFuncCallAction::initWithProperties(properties);
}

VLSFuncCallAction::~VLSFuncCallAction() = default;

VLS_DEFINE_CLASS_NAME(VLSFuncCallAction)

bool VLSFuncCallAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* id = properties->numberFor(kPropertyBodyId))
        m_bodyId = VLSNumber::indexWithNumber(id);
    if (VLSNumber* global = properties->numberFor(kPropertyGlobal))
        m_globalBody = global->getBoolean();
    return true;
}

unsigned VLSFuncCallAction::getActionType() const {
    return kActionTypeGeneral;
}

// Looked up afresh at each call, so a changed identifier or global flag counts from the next call.
// A missing container, or a resource of another type, gives null, and actionCall then does
// nothing.
VLSFuncBodyNode* VLSFuncCallAction::getBodyNode() {
    if (m_bodyId == kNoIndex)
        return nullptr;
    VLSResourceContainer* container = m_globalBody
                                          ? static_cast<VLSResourceContainer*>(getResourceManager())
                                          : getActionContainer();
    return container ? dynamic_cast<VLSFuncBodyNode*>(container->getResource(m_bodyId)) : nullptr;
}

void VLSFuncCallAction::actionCall() {
    VLSFuncBodyNode* body = getBodyNode();
    if (!body)
        return;
    // Each call gets its own frame, which the Ref holds until commit has returned.
    engine::Ref<VLSFuncValue> frame = VLSFuncValue::newFrame();
    frame->setFuncId(m_bodyId);
    body->commit(frame.get());
}

} // namespace vorlen
