/*
 * Passes each change of one global variable to the resource manager as text to be saved, under the
 * variable's name and with its shared flag.
 */
#include "vorlen/scripts/VLSRestorableVariableObserver.h"

#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/resources/VLSSavedVariables.h"
#include "vorlen/scripts/VLSObjectValue.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSRestorableVariableObserver)

VLSRestorableVariableObserver::VLSRestorableVariableObserver(VLSResourceManager* manager,
                                                             std::string name, bool shared)
    : m_manager(manager), m_variableName(std::move(name)), m_shared(shared) {}

VLSRestorableVariableObserver::~VLSRestorableVariableObserver() = default;

void VLSRestorableVariableObserver::didChangeVariable(VLSObjectValue* value) {
    // Without a manager or a value, no save is requested.
    if (m_manager && value)
        m_manager->saveVariable(m_variableName, VLSSavedVariables::savedText(value), m_shared);
}

} // namespace vorlen
