/*
 * Finds the old-page and new-page containers two levels down in the symbol's children, from stored
 * positions that may change at any time because no result is cached.
 */
#include "vorlen/graphics/VLSTransitionSymbol.h"

#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSResourceArray.h"

namespace vorlen {

VLSTransitionSymbol::VLSTransitionSymbol(VLSCodeDictionary* properties) : VLSSymbol(nullptr) {
    if (properties)
        VLSSymbol::initWithProperties(properties);
}

VLSTransitionSymbol::~VLSTransitionSymbol() = default;

const std::string& VLSTransitionSymbol::className() {
    static const std::string* name = new std::string("VLSTransitionSymbol");
    return *name;
}

const std::string& VLSTransitionSymbol::getClassName() const {
    return className();
}

VLSGraphic* VLSTransitionSymbol::containerAt(std::uint32_t position) {
    VLSResourceArray* children = getChildren();
    if (position == kNoIndex || position >= children->count())
        return nullptr;
    // A child that is not a group ends the search with null, like a position out of range.
    auto* holder = dynamic_cast<VLSGraphicGroup*>(children->getResourceAtIndex(position));
    if (!holder)
        return nullptr;
    VLSResourceArray* inner = holder->getChildren();
    // With positions 0 and 1 the answers are the first child of group 0 and the first child of
    // group 1. A first child that is not a VLSGraphic gives null.
    return inner->count() > 0 ? dynamic_cast<VLSGraphic*>(inner->getResourceAtIndex(0)) : nullptr;
}

VLSGraphic* VLSTransitionSymbol::getOldPageContainer() {
    return containerAt(m_oldPageContainerIndex);
}

VLSGraphic* VLSTransitionSymbol::getNewPageContainer() {
    return containerAt(m_newPageContainerIndex);
}

} // namespace vorlen
