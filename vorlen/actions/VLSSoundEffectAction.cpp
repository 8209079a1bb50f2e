/*
 * Maps a stored operation number to a sound effect switch on either the parent symbol or the
 * resource manager. The number is read at load and acted on only when the call runs.
 */
#include "vorlen/actions/VLSSoundEffectAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

VLSSoundEffectAction::VLSSoundEffectAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSSoundEffectAction::initWithProperties(properties);
}

VLSSoundEffectAction::~VLSSoundEffectAction() = default;

VLS_DEFINE_CLASS_NAME(VLSSoundEffectAction)

bool VLSSoundEffectAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    // Any integer is stored as it is; an unknown one is sorted out in actionCall().
    if (VLSNumber* n = properties->numberFor(kPropertyOperation))
        m_operation = n->getInteger();
    return true;
}

unsigned VLSSoundEffectAction::getActionType() const {
    return kActionTypeGeneral;
}

void VLSSoundEffectAction::actionCall() {
    VLSSymbol* symbol = getParentSymbol();
    VLSResourceManager* manager = getResourceManager();
    switch (m_operation) {
    case kEnableEffects:
    case kDisableEffects:
        // Both operations share one call: 4 makes the comparison true, 5 makes it false.
        if (symbol)
            symbol->setIsSoundEffectEnabled(m_operation == kEnableEffects);
        break;
    // Muting needs only the manager, so it works without a parent symbol.
    case kMuteEffects:
        if (manager)
            manager->muteSoundEffects();
        break;
    case kUnmuteEffects:
        if (manager)
            manager->unmuteSoundEffects();
        break;
    // A stored 9, for example, ends here and changes nothing.
    default:
        break;
    }
}

} // namespace vorlen
