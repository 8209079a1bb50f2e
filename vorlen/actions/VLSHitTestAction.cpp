/*
 * Decides between a hit and a miss and triggers the matching linkers, in one of two ways. A polled
 * or directly called test runs actionCall, which compares the two groups and can end in either
 * list. A frequent test between two physics layers of a page is handed over in
 * didFinishLoadingPhase; from then on the contact listener reports through didBeginContact, which
 * runs the hit list only. Both ways leave the result in m_hit, where other actions can read it.
 */
#include "vorlen/actions/VLSHitTestAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSBox2ContactListener.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSPhysicsLayer.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

VLSHitTestAction::VLSHitTestAction(VLSCodeDictionary* properties) : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSHitTestAction::initWithProperties(properties);
}

VLSHitTestAction::~VLSHitTestAction() = default;

VLS_DEFINE_CLASS_NAME(VLSHitTestAction)

bool VLSHitTestAction::initWithProperties(VLSCodeDictionary* properties) {
    // Has to come first: it reads the frequent flag tested below and enters the test in its
    // symbol's frequent calls, which didFinishLoadingPhase may later undo.
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* ids = properties->stringFor(kPropertyHitLinkers))
        ids->getResourceArray(getHitLinkers());
    if (auto* ids = properties->stringFor(kPropertyMissLinkers))
        ids->getResourceArray(getMissLinkers());
    if (auto* n = properties->numberFor(kPropertyHitSourceId))
        setHitSourceId(VLSNumber::indexWithNumber(n));
    if (isFrequent()) {
        if (VLSSymbol* symbol = getParentSymbol())
            symbol->addLoadingPhaseListener(this);
        else if (isGlobal() && getResourceManager())
            getResourceManager()->addLoadingPhaseListener(this);
    }
    return true;
}

void VLSHitTestAction::didFinishLoadingPhase() {
    if (!isFrequent())
        return;
    auto* page = dynamic_cast<VLSPage*>(getParentSymbol());
    if (!page)
        return;
    VLSGraphicGroup* source = getHitSource();
    auto* target = dynamic_cast<VLSGraphicGroup*>(getTargetGraphic());
    // Without a source id the source is null here and the test stays polled, since the followed
    // graphic can change. The flag keeps a second loading phase from adding the test to the
    // listener again.
    if (!isPhysicsLayer(source) || !isPhysicsLayer(target) || m_answeredByContacts)
        return;
    // The page's contact listener answers the test from now on; the page stops polling it.
    page->getWorld();
    VLSBox2ContactListener* listener = page->getContactListener();
    if (!listener)
        return;
    listener->addHitTest(this);
    page->removeFrequentCallAction(this);
    m_answeredByContacts = true;
}

bool VLSHitTestAction::isPhysicsLayer(VLSGraphicGroup* graphic) const {
    return dynamic_cast<VLSPhysicsLayer*>(graphic) != nullptr;
}

void VLSHitTestAction::didBeginContact() {
    m_hit = true;
    // The member is passed, not the getter, so that a missing list is skipped rather than created
    // empty.
    triggerLinkers(m_hitLinkers.get());
}

unsigned VLSHitTestAction::getActionType() const {
    return kActionTypeGeneral;
}

VLSResourceArray* VLSHitTestAction::linkerArray(std::unique_ptr<VLSResourceArray>& array) {
    if (!array)
        array = std::make_unique<VLSResourceArray>(getActionContainer(), this, 0);
    return array.get();
}

VLSResourceArray* VLSHitTestAction::getHitLinkers() {
    return linkerArray(m_hitLinkers);
}

VLSResourceArray* VLSHitTestAction::getMissLinkers() {
    return linkerArray(m_missLinkers);
}

VLSGraphicGroup* VLSHitTestAction::getHitSource() {
    // A failed lookup leaves the cache null, so it is tried again on the next call.
    if (!m_hitSourceCache && m_hitSourceId != kNoIndex) {
        if (VLSResourceContainer* container = getActionContainer())
            m_hitSourceCache =
                dynamic_cast<VLSGraphicGroup*>(container->getResource(m_hitSourceId));
    }
    return m_hitSourceCache;
}

VLSGraphicGroup* VLSHitTestAction::getTestSource() {
    // An id that leads to no group gives null, and so a miss; the followed graphic is not used
    // instead.
    if (m_hitSourceId != kNoIndex)
        return getHitSource();
    VLSSymbol* symbol = getParentSymbol();
    return symbol ? dynamic_cast<VLSGraphicGroup*>(symbol->getFollowedGraphic()) : nullptr;
}

void VLSHitTestAction::actionCall() {
    m_hit = false;
    VLSGraphicGroup* source = getTestSource();
    // A hidden source returns with m_hit false and triggers neither list, unlike a missing source,
    // which runs the miss list.
    if (source && source->getAcceptsTouchOnlyVisible() && source->getRunningOpacity() == 0)
        return;
    auto* target = dynamic_cast<VLSGraphicGroup*>(getTargetGraphic());
    if (source && target && source->intersects(target)) {
        // Set before the linkers run, so that one of them that asks isHit already sees the hit.
        m_hit = true;
        triggerLinkers(m_hitLinkers.get());
    } else {
        triggerLinkers(m_missLinkers.get());
    }
}

void VLSHitTestAction::triggerLinkers(VLSResourceArray* linkers) {
    if (!linkers)
        return;
    for (unsigned i = 0; i < linkers->count(); ++i) {
        auto* linker = dynamic_cast<VLSAction*>(linkers->getResourceAtIndex(i));
        if (linker && !linker->isRunning())
            linker->trigger();
    }
}

} // namespace vorlen
