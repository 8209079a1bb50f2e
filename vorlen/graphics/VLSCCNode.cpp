/*
 * Passes changes made to an engine node on to two listeners: a parent that watches its children's
 * layout, and the graphic that owns the node. Transform and z-order setters go through notify,
 * which tells the parent first and the owner second; content size and anchor point reach the
 * parent alone. The owner is a plain pointer, so it has to be cleared with setOwner before the
 * graphic is destroyed.
 */
#include "vorlen/graphics/VLSCCNode.h"

#include "engine/base/Autoreleased.h"
#include "vorlen/graphics/VLSGraphic.h"

namespace vorlen {

VLSCCNode* VLSCCNode::create(VLSGraphic* owner) {
    return engine::makeAutoreleased<VLSCCNode>([owner](VLSCCNode& node) {
        node.m_owner = owner;
        return node.init();
    });
}

// Every setter tells the owner only when there is one: a node whose graphic is gone (or that was
// made without one) stays usable by the actions still running on it.
void VLSCCNode::notify(unsigned kind) {
    tellWatchingParent();
    if (m_owner)
        m_owner->didChangeNodeProperty(kind);
}

void VLSCCNode::tellWatchingParent() {
    // The flag is tested before the cast, so an unwatched node costs no dynamic_cast on each step
    // of a running action.
    if (m_layoutWatched) {
        if (auto* parent = dynamic_cast<VLSCCNode*>(getParent()))
            parent->childLayoutChanged();
    }
}

void VLSCCNode::setContentSize(const engine::Size& size) {
    Node::setContentSize(size);
    tellWatchingParent();
}

void VLSCCNode::setAnchorPoint(const engine::Vec2& anchor) {
    Node::setAnchorPoint(anchor);
    tellWatchingParent();
}

void VLSCCNode::setZOrder(int z) {
    Node::setZOrder(z);
    notify(VLSGraphic::kNodePropertyZOrder);
}

void VLSCCNode::setScaleX(float sx) {
    Node::setScaleX(sx);
    notify(VLSGraphic::kNodePropertyScaleX);
}

void VLSCCNode::setScaleY(float sy) {
    Node::setScaleY(sy);
    notify(VLSGraphic::kNodePropertyScaleY);
}

void VLSCCNode::setPosition(const engine::Vec2& position) {
    Node::setPosition(position);
    // One move sends two notices, X then Y, so a watching parent hears childLayoutChanged for
    // both.
    notify(VLSGraphic::kNodePropertyPositionX);
    notify(VLSGraphic::kNodePropertyPositionY);
}

void VLSCCNode::setPositionX(float x) {
    Node::setPositionX(x);
    notify(VLSGraphic::kNodePropertyPositionX);
}

void VLSCCNode::setPositionY(float y) {
    Node::setPositionY(y);
    notify(VLSGraphic::kNodePropertyPositionY);
}

void VLSCCNode::setSkewX(float degrees) {
    Node::setSkewX(degrees);
    notify(VLSGraphic::kNodePropertySkewX);
}

void VLSCCNode::setSkewY(float degrees) {
    Node::setSkewY(degrees);
    notify(VLSGraphic::kNodePropertySkewY);
}

void VLSCCNode::setRotation(float degrees) {
    Node::setRotation(degrees);
    notify(VLSGraphic::kNodePropertyRotation);
}

void VLSCCNode::setRotationX(float degrees) {
    Node::setRotationX(degrees);
    // The owner gets the same kind as for setRotation, so the notice alone does not say which axis
    // turned.
    notify(VLSGraphic::kNodePropertyRotation);
}

void VLSCCNode::setRotationY(float degrees) {
    Node::setRotationY(degrees);
    notify(VLSGraphic::kNodePropertyRotation);
}

} // namespace vorlen
