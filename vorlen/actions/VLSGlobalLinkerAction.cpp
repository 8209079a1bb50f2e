#include "vorlen/actions/VLSGlobalLinkerAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

VLSGlobalLinkerAction::VLSGlobalLinkerAction(VLSCodeDictionary* properties)
    : VLSLinkerAction(nullptr) {
    if (properties)
        VLSGlobalLinkerAction::initWithProperties(properties);
}

VLSGlobalLinkerAction::~VLSGlobalLinkerAction() = default;

VLS_DEFINE_CLASS_NAME(VLSGlobalLinkerAction)

VLSAction* VLSGlobalLinkerAction::getTargetAction() {
    if (!m_targetCache && m_targetActionId != kNoIndex) {
        if (VLSResourceManager* manager = getResourceManager())
            m_targetCache = dynamic_cast<VLSAction*>(manager->getResource(m_targetActionId));
    }
    return m_targetCache;
}

void VLSGlobalLinkerAction::sendLinkMessage(VLSSymbol* symbol) {
    VLSAction* target = getTargetAction();
    if (m_message != kMessageTrigger) {
        applyMessage(target, symbol);
        return;
    }
    if (!target || !target->isEnabled())
        return;
    // Decision: project-level targets are instant calls, whose call is made directly; a target
    // of any other kind is started the normal way (trigger), since it has no call of its own.
    if (auto* call = dynamic_cast<VLSInstantCallAction*>(target))
        call->actionCall();
    else
        target->trigger();
}

} // namespace vorlen
