#include "vorlen/graphics/VLSCCClipedNode.h"

#include "engine/base/Autoreleased.h"
#include "vorlen/graphics/VLSGraphic.h"

#include <algorithm>
#include <cmath>

namespace vorlen {

VLSCCClipedNode* VLSCCClipedNode::create(const engine::Rect& clipRect, VLSGraphic* owner) {
    return engine::makeAutoreleased<VLSCCClipedNode>([&](VLSCCClipedNode& node) {
        node.setOwner(owner);
        node.m_clipRect = clipRect;
        return node.init();
    });
}

engine::Rect VLSCCClipedNode::getWorldClipRect(const engine::Affine& parentToWorld) const {
    // The reference space is the node's own or, with the flag, its parent's. Parent space is the
    // space the visit was given, so a subtree drawn into a render texture clips where it draws.
    const engine::Affine toWorld =
        m_useParentSpace ? parentToWorld
                         : engine::Affine::concat(getNodeToParentTransform(), parentToWorld);
    const engine::Vec2 a = toWorld.apply(m_clipRect.origin);
    const engine::Vec2 b = toWorld.apply({m_clipRect.origin.x + m_clipRect.size.width,
                                          m_clipRect.origin.y + m_clipRect.size.height});
    return {std::min(a.x, b.x) - 1.0f, std::min(a.y, b.y) - 1.0f, std::fabs(a.x - b.x) + 2.0f,
            std::fabs(a.y - b.y) + 2.0f};
}

void VLSCCClipedNode::visit(engine::Renderer* renderer, const engine::Affine& parentToWorld) {
    if (!isVisible())
        return;
    VLSGraphic::pushClipRect(getWorldClipRect(parentToWorld));
    VLSCCNode::visit(renderer, parentToWorld);
    VLSGraphic::popClipRect();
}

} // namespace vorlen
