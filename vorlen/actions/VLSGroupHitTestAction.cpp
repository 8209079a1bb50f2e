/*
 * Uses the hit flag of each target test to carry the result back: actionCall clears the flag,
 * triggers the linker and reads the flag straight after. A test whose call is delayed still reads
 * as no hit at that moment, so the next linker runs too.
 */
#include "vorlen/actions/VLSGroupHitTestAction.h"

#include "vorlen/actions/VLSHitTestAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSResourceArray.h"

namespace vorlen {

VLSGroupHitTestAction::VLSGroupHitTestAction(VLSCodeDictionary* properties)
    : VLSLinkerAction(nullptr) {
    if (properties)
        VLSGroupHitTestAction::initWithProperties(properties);
}

VLSGroupHitTestAction::~VLSGroupHitTestAction() = default;

VLS_DEFINE_CLASS_NAME(VLSGroupHitTestAction)

bool VLSGroupHitTestAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSLinkerAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* ids = properties->stringFor(kPropertyHitTestLinkers))
        ids->getResourceArray(getHitTestLinkers());
    return true;
}

VLSResourceArray* VLSGroupHitTestAction::getHitTestLinkers() {
    if (!m_hitTestLinkers)
        m_hitTestLinkers = std::make_unique<VLSResourceArray>(getActionContainer(), this, 0);
    return m_hitTestLinkers.get();
}

void VLSGroupHitTestAction::actionCall() {
    VLSResourceArray* linkers = getHitTestLinkers();
    linkers->preloadAll();
    for (unsigned i = 0; i < linkers->count(); ++i) {
        auto* linker = dynamic_cast<VLSLinkerAction*>(linkers->getResourceAtIndex(i));
        if (!linker)
            continue;
        auto* hitTest = dynamic_cast<VLSHitTestAction*>(linker->getTargetAction());
        // Without this, a hit left from an earlier run would end the loop even if the test did not
        // run this time.
        if (hitTest)
            hitTest->setHit(false);
        linker->trigger();
        // A linker whose target is not a hit test is triggered as well but cannot end the loop.
        if (hitTest && hitTest->isHit())
            break;
    }
}

} // namespace vorlen
