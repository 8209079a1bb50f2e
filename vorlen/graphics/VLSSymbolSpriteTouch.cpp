// A touch inside the symbol a symbol sprite shows.

#include "engine/scene/Node.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSSymbolSprite.h"
#include "vorlen/graphics/VLSTouch.h"

namespace vorlen {

// point is in the space of the symbol that holds the sprite. It is taken into the sprite's node
// space (the parent group's when the group shares its node with the sprite), which is the space
// the shown symbol's node sits in; the symbol gets a copy of the touch with that point and the
// point in its own space.
bool VLSSymbolSprite::dispatchTouch(const VLSTouch& touch, const engine::Vec2& point) {
    VLSSymbol* symbol = m_symbol;
    if (!symbol)
        return false;
    VLSGraphic* space = sharesParentNode() ? getParent() : this;
    if (!space || !space->getNodeIfAny())
        return false;
    const engine::Vec2 local = space->getSymbolToNodeTransform().apply(point);
    VLSTouch copy(touch);
    copy.setPoint(local);
    engine::Node* root = symbol->getNodeIfAny();
    const engine::Vec2 inner = root ? root->getParentToNodeTransform().apply(local) : local;
    return symbol->dispatchTouch(copy, inner);
}

} // namespace vorlen
