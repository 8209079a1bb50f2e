/*
 * Carries out one board or stroke command on the target drawing layer when the action is called.
 * The command number comes from the properties or the setter and is looked at only at the call, so
 * it can change between calls. Only the three stroke commands work out a point, through
 * strokePoint, which needs both the layer and the symbol that actionCall has checked.
 */
#include "vorlen/actions/VLSDrawingAction.h"

#include "engine/base/Affine.h"
#include "engine/scene/Node.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSDrawingLayer.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSTouch.h"

namespace vorlen {

VLSDrawingAction::VLSDrawingAction(VLSCodeDictionary* properties) : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSDrawingAction::initWithProperties(properties);
}

VLSDrawingAction::~VLSDrawingAction() = default;

VLS_DEFINE_CLASS_NAME(VLSDrawingAction)

bool VLSDrawingAction::initWithProperties(VLSCodeDictionary* properties) {
    // The base reads its own codes first; a missing command code leaves m_command as it was.
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* n = properties->numberFor(kPropertyCommand))
        m_command = n->getInteger();
    return true;
}

engine::Vec2 VLSDrawingAction::strokePoint(VLSDrawingLayer* layer, VLSSymbol* symbol) {
    VLSGraphic* held = symbol->getHeldGraphic();
    // A layer that is itself the held graphic uses the touch point, as its own position says
    // nothing about where the stroke goes.
    if (held && held != layer && layer->getFollowHeldGraphic()) {
        engine::Node* heldNode = held->getNodeIfAny();
        engine::Node* layerNode = layer->getNodeIfAny();
        // The held node's position is in its parent's space and the transform starts from the
        // layer's parent, so the two nodes are taken to share a parent.
        if (heldNode && layerNode)
            return layerNode->getParentToNodeTransform().apply(heldNode->getPosition());
    }
    return symbol->getGraphicPosition(symbol->getCurrentTouch().getPoint(), layer);
}

void VLSDrawingAction::actionCall() {
    auto* layer = dynamic_cast<VLSDrawingLayer*>(getTargetGraphic());
    VLSSymbol* symbol = getParentSymbol();
    if (!layer || !symbol)
        return;
    switch (m_command) {
    case kCommandBeginDrawing:
        layer->beginDrawing(strokePoint(layer, symbol));
        break;
    case kCommandDrag:
        layer->drag(strokePoint(layer, symbol));
        break;
    case kCommandEndDrawing:
        layer->endDrawing(strokePoint(layer, symbol));
        break;
    case kCommandResetBoard:
        layer->resetBoard();
        break;
    case kCommandUndo:
        layer->undoDrawing();
        break;
    case kCommandRedo:
        layer->redoDrawing();
        break;
    default:
        break;
    }
}

} // namespace vorlen
