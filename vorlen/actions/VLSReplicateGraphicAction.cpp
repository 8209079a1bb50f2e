/*
 * Copies the target graphic group at run time and hands the copy to the target's parent symbol,
 * which keeps it. The checks run from target to symbol to copy limit, so nothing is replicated
 * until all have passed. The count and the last-copy pointer change only after replication
 * succeeds, save that refused calls over the limit also raise the count.
 */
#include "vorlen/actions/VLSReplicateGraphicAction.h"

#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSSymbol.h"

namespace vorlen {

VLSReplicateGraphicAction::VLSReplicateGraphicAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSReplicateGraphicAction::initWithProperties(properties);
}

VLSReplicateGraphicAction::~VLSReplicateGraphicAction() = default;

VLS_DEFINE_CLASS_NAME(VLSReplicateGraphicAction)

bool VLSReplicateGraphicAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* n = properties->numberFor(kPropertyAtTouch))
        m_atTouch = n->getBoolean();
    return true;
}

unsigned VLSReplicateGraphicAction::getActionType() const {
    return kActionTypeGeneral;
}

void VLSReplicateGraphicAction::actionCall() {
    auto* target = dynamic_cast<VLSGraphicGroup*>(getTargetGraphic());
    if (!target) {
        // Only a target of the wrong kind is logged; a missing one is passed over silently.
        if (getTargetGraphic())
            engine::log("replicate action %s: its target is not a graphic group; nothing is "
                        "copied",
                        getName().c_str());
        return;
    }
    VLSSymbol* symbol = target->getParentSymbol();
    // A symbol that is its own parent symbol cannot become its own child.
    if (!symbol || symbol == target)
        return;
    if (m_replicaCount >= kVLSReplicasMax) {
        // The count goes on rising past the limit, so this equality holds for one call only and
        // the line is logged once.
        if (m_replicaCount == kVLSReplicasMax)
            engine::log("replicate action %s: %zu copies made; no more are", getName().c_str(),
                        kVLSReplicasMax);
        ++m_replicaCount;
        return;
    }
    auto* copy = dynamic_cast<VLSGraphicGroup*>(target->replicate(nullptr));
    if (!copy)
        return;
    ++m_replicaCount;
    m_lastReplica = copy;
    if (m_atTouch)
        copy->setPosition(
            symbol->convertPositionFromParentNode(symbol->getCurrentTouch().getPoint()));
    // An original without a node gives the copy z-order 0.
    engine::Node* original = target->getNode();
    symbol->addRuntimeChild(copy, original ? original->getZOrder() : 0);
    copy->initNode();
}

} // namespace vorlen
