/*
 * Finds the outgoing and incoming page containers two levels down: a position picks a group among
 * the symbol's children, and that group's first child is the container.
 */
#include "vorlen/graphics/VLSTransitionSymbol.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSResourceArray.h"

namespace vorlen {

VLSTransitionSymbol::VLSTransitionSymbol(VLSCodeDictionary* properties) : VLSSymbol(nullptr) {
    if (properties)
        VLSSymbol::initWithProperties(properties);
}

VLSTransitionSymbol::~VLSTransitionSymbol() = default;

VLS_DEFINE_CLASS_NAME(VLSTransitionSymbol)

VLSGraphic* VLSTransitionSymbol::containerAt(std::uint32_t position) {
    VLSResourceArray* children = getChildren();
    // Checked before the array is read: with 2 children, positions 0 and 1 pass and 2 gives null.
    if (position == kNoIndex || position >= children->count())
        return nullptr;
    // A child that is not a group ends the search with null.
    auto* holder = dynamic_cast<VLSGraphicGroup*>(children->getResourceAtIndex(position));
    if (!holder)
        return nullptr;
    VLSResourceArray* inner = holder->getChildren();
    return inner->count() > 0 ? dynamic_cast<VLSGraphic*>(inner->getResourceAtIndex(0)) : nullptr;
}

VLSGraphic* VLSTransitionSymbol::getOldPageContainer() {
    return containerAt(m_oldPageContainerIndex);
}

VLSGraphic* VLSTransitionSymbol::getNewPageContainer() {
    return containerAt(m_newPageContainerIndex);
}

} // namespace vorlen
