/*
 * Scrolls a list to a stored item index when called. getTargetList turns the target graphic into a
 * list, looking through a symbol sprite or a group with a single child if needed, and actionCall
 * passes the index to that list or logs that there is none.
 */
#include "vorlen/actions/VLSListItemScrollAction.h"

#include "engine/system/Log.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSListSymbol.h"
#include "vorlen/graphics/VLSSymbolSprite.h"
#include "vorlen/resources/VLSResourceArray.h"

namespace vorlen {

VLSListItemScrollAction::VLSListItemScrollAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSListItemScrollAction::initWithProperties(properties);
}

VLSListItemScrollAction::~VLSListItemScrollAction() = default;

VLS_DEFINE_CLASS_NAME(VLSListItemScrollAction)

bool VLSListItemScrollAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    // An absent code leaves the index as it was, 0 on a new action.
    if (VLSNumber* n = properties->numberFor(kPropertyItemIndex))
        m_itemIndex = n->getUnsignedInteger();
    return true;
}

unsigned VLSListItemScrollAction::getActionType() const {
    return kActionTypeGeneral;
}

VLSListSymbol* VLSListItemScrollAction::getTargetList() {
    VLSGraphic* target = getTargetGraphic();
    // The direct match is tried first; a null target fails this cast and the later ones too, and
    // ends as a null result.
    if (auto* list = dynamic_cast<VLSListSymbol*>(target))
        return list;
    auto* sprite = dynamic_cast<VLSSymbolSprite*>(target);
    if (!sprite) {
        auto* group = dynamic_cast<VLSGraphicGroup*>(target);
        VLSResourceArray* children = group ? group->getChildren() : nullptr;
        // With two or more children it would be unclear which one is meant, so such a group yields
        // no list.
        if (children && children->count() == 1)
            sprite = dynamic_cast<VLSSymbolSprite*>(children->getResourceAtIndex(0));
    }
    return sprite ? dynamic_cast<VLSListSymbol*>(sprite->getSymbol()) : nullptr;
}

void VLSListItemScrollAction::actionCall() {
    // Decision: a target that is not a list would be scrolled as something it is not; the call
    // does nothing and says so.
    VLSListSymbol* list = getTargetList();
    // The target is fetched again for the log line, since a null list can mean either no target or
    // one of another kind.
    if (!list) {
        VLSGraphic* target = getTargetGraphic();
        engine::log("list item scroll %s: its target %s is not a list", getName().c_str(),
                    target ? target->getName().c_str() : "(none)");
        return;
    }
    list->gotoItem(m_itemIndex);
}

} // namespace vorlen
